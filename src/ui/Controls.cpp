#include "ui/Controls.h"

#include "ui/Codepage.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidgetItem>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QValidator>
#include <QtMath>

#include <algorithm>

namespace pw::ui {
namespace {

// A validator, not setMaxLength: the latter also cuts text set from code.
class TypingLimit : public QValidator {
  public:
    TypingLimit(QLineEdit* field, int limit) : QValidator(field), m_field(field), m_limit(limit) {}
    State validate(QString& input, int&) const override {
        bool fits = input.size() <= m_limit || input.size() < m_field->text().size();
        return fits ? Acceptable : Invalid;
    }

    // A paste longer than the room left keeps its first characters, as a
    // Windows edit does, rather than inserting nothing.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) || m_field->isReadOnly())
            return false;
        QString text = QGuiApplication::clipboard()->text();
        text.replace(u'\n', u' ');
        const qsizetype kept = m_field->text().size() - m_field->selectedText().size();
        text.truncate(std::max<qsizetype>(0, m_limit - kept));
        m_field->insert(text);
        return true;
    }

  private:
    QLineEdit* m_field;
    int m_limit;
};

// A list turned by the wheel while the pointer merely passes over it would
// change the item unseen: only a list the user chose, by a click or the Tab
// key, takes the wheel. A page switch that moves the focus into a list does
// not count.
class WheelNeedsFocus : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            m_chosen = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                       reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
            // The frame shows where the keys go, however the focus came.
            widget->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
            return false;
        }
        case QEvent::FocusOut:
            m_chosen = false;
            return false;
        case QEvent::MouseButtonPress:
            m_chosen = true;
            return false;
        case QEvent::Wheel:
            if (widget->hasFocus() && m_chosen)
                return false;
            event->ignore();
            return true;
        default:
            return false;
        }
    }

  private:
    bool m_chosen = false;
};

// The popup shows its longest entry whole, however narrow the list is. The
// width is found as the popup opens: measuring every entry of every list
// while the window is built would cost its start for lists never opened.
//
// Its size is that of kListLength characters and an icon, as the
// AdjustToMinimumContentsLengthWithIcon policy gives, but worked out here:
// setting any policy makes Qt build the popup, with its view and
// connections, for every list as the window is built.
class PopupFittingList : public QComboBox {
  public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override { return contentsLengthSize(); }
    QSize minimumSizeHint() const override { return contentsLengthSize(); }
    void showPopup() override {
        QAbstractItemView* popup = view();
        const int scrollBar = popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        popup->setMinimumWidth(popup->sizeHintForColumn(0) + scrollBar + 2 * popup->frameWidth() +
                               4);
        QComboBox::showPopup();
    }

  private:
    static constexpr int kListLength = 4;

    QSize contentsLengthSize() const {
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize size(
            kListLength * metrics.horizontalAdvance(u'X') + icon.width() + 4,
            std::max(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2, icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, size, this);
    }
};

constexpr int kGroupTopShift = 4;  // room for group captions that would sit at the page edge
constexpr int kControlHeight = 21; // the height of a Windows edit or list at 8 points

} // namespace

void setHint(QWidget* control, const QString& hint) {
    control->setToolTip(hint);
    control->setAccessibleDescription(hint);
}

void setHint(QListWidgetItem* entry, const QString& hint) {
    entry->setToolTip(hint);
    entry->setData(Qt::AccessibleDescriptionRole, hint);
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& label, int typingLimit,
                     const QString& hint) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setProperty("label", label);
    if (typingLimit > 0) {
        auto* limit = new TypingLimit(field, typingLimit);
        field->setValidator(limit);
        field->installEventFilter(limit);
    }
    if (!hint.isEmpty())
        setHint(field, hint);
    // The groups have fixed sizes: let labels keep their width, fields give way.
    field->setMinimumWidth(typingLimit > 0 && typingLimit <= 3 ? 28 : 36);
    field->setFixedHeight(kControlHeight);
    return field;
}

QLineEdit* makeNameField(QWidget* parent, const char* name, const QString& label) {
    auto* field = makeField(parent, name, label, 0);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    // A long name shows its start, not its end.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field] { field->setCursorPosition(0); });
    return field;
}

QComboBox* makeList(QWidget* parent, const char* name, const QString& label,
                    const QStringList& entries, int visibleRows) {
    auto* list = new PopupFittingList(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setProperty("label", label);
    list->addItems(entries);
    list->setCurrentIndex(-1);
    if (visibleRows > 0)
        list->setMaxVisibleItems(visibleRows);
    list->setFixedHeight(kControlHeight);
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(new WheelNeedsFocus(list));
    return list;
}

QString plainTextOf(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

QString labelOf(const QWidget* control) {
    return control->property("label").toString();
}

void setListIndex(QComboBox* list, int index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void setListEntries(QComboBox* list, const std::vector<std::string>& entries) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& entry : entries)
        texts.append(toUi(entry));
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(-1);
}

QGridLayout* makeGroup(QWidget* page, const QString& caption, int left, int top, int width,
                       int height) {
    auto* group = new QGroupBox(caption, page);
    group->setGeometry(left, top + kGroupTopShift, width, height);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);
    return grid;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setProperty("label", text);
    if (!hint.isEmpty())
        setHint(check, hint);
    check->setFixedHeight(kControlHeight);
    return check;
}

void labelControl(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    if (!control->accessibleName().isEmpty())
        return;
    QString name = label->text();
    if (name.endsWith(u':'))
        name.chop(1);
    control->setAccessibleName(name);
}

QLabel* addRow(QGridLayout* grid, int row, int pair, QWidget* control, int labelSpan) {
    auto* label = new QLabel(labelOf(control), grid->parentWidget());
    labelControl(label, control);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    grid->addWidget(label, row, pair * 2 + 1 - labelSpan, 1, labelSpan);
    grid->addWidget(control, row, pair * 2 + 1);
    return label;
}

} // namespace pw::ui
