#include "ui/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

namespace pw::ui {
namespace {

constexpr int kHintDelayMs = 500;
constexpr int kHintShowMs = 60000;

class HintStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Qt hides tool tips after a time of its own choosing; show them ourselves.
class HintTimer : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->toolTip().isEmpty())
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, kHintShowMs);
        return true;
    }
};

QFont programFont() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return QFont(QStringLiteral("Tahoma"), 8);
    QFont font(QStringLiteral("Liberation Sans"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

void setUpApplication(QApplication& app) {
    app.setStyle(new HintStyle(QStringLiteral("Fusion")));
    app.installEventFilter(new HintTimer(&app));
    QApplication::setApplicationName(QStringLiteral("Protowright"));
    QApplication::setFont(programFont());
}

void applyLook(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(150, 145, 115));
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace pw::ui
