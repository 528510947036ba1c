#include "ui/Look.h"

#include "ui/ComboAccessible.h"
#include "ui/DeferredIcon.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QToolTip>
#include <QWidget>
#include <qdrawutil.h>

namespace pw::ui {
namespace {

constexpr int kHintDelayMs = 500;
constexpr int kHintShowMs = 60000;
constexpr int kCaptionIndent = 6;

class LookStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintDelayMs;
        // A list opens below itself with ten rows visible (its maxVisibleItems),
        // as on Windows, instead of a popup as tall as its entries.
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

    // The icons the windows made at start-up ask for (a field's clear
    // button, the folder buttons) read their pictures when first shown, not
    // as the windows are made. Only the text direction tells them apart.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        // The icons a start makes and seldom shows: read when first drawn.
        if (icon != SP_LineEditClearButton && icon != SP_DirOpenIcon &&
            icon != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        const Qt::LayoutDirection direction =
            option ? option->direction : QGuiApplication::layoutDirection();
        return deferredIcon([base = baseStyle(), icon, direction] {
            QStyleOption sameDirection;
            sameDirection.direction = direction;
            return base->standardIcon(icon, &sameDirection, nullptr);
        });
    }

    // Group captions sit on an etched frame line, as on Windows, rather than above the frame:
    // the groups have fixed heights, and a caption above the frame costs each one a row.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_GroupBox || (part != SC_GroupBoxLabel && part != SC_GroupBoxContents))
            return rect;
        if (part == SC_GroupBoxLabel)
            return rect.isEmpty() ? rect : rect.translated(kCaptionIndent, 0);
        QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (!label.isEmpty())
            rect.setTop(label.bottom() + 1);
        return rect;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !group || group->text.isEmpty()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        QRect frame = option->rect;
        frame.setTop(label.center().y());
        painter->save();
        painter->setClipRegion(QRegion(option->rect) - label.adjusted(-2, 0, 2, 0));
        qDrawShadeRect(painter, frame, option->palette, true, 1);
        painter->restore();
        QStyleOptionGroupBox caption = *group;
        caption.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &caption, painter, widget);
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
    app.setStyle(new LookStyle(QStringLiteral("Fusion")));
    app.installEventFilter(new HintTimer(&app));
    QApplication::setApplicationName(QStringLiteral("Protowright"));
    QApplication::setFont(programFont());
#ifndef _WIN32
    // Qt names a list by its entry here; on Windows by its label already.
    QAccessible::installFactory(comboAccessible);
#endif
}

void applyLook(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(150, 145, 115));
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    // Disabled captions and values stay readable on the silver fields (the
    // main window shows its page disabled until an item is open).
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(96, 96, 88));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace pw::ui
