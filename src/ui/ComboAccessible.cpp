#include "ui/ComboAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>

namespace pw::ui {
namespace {

// Qt does not export its own interface for lists, so this one repeats what
// it does and changes the name. The read-only text interface carries the
// selected entry over AT-SPI, which has no text value for a list: Orca reads
// a list's value from its text once the name is the label.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ComboAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(kind);
            return name.isEmpty() ? value() : name;
        }
        case QAccessible::Value:
            return value();
#ifndef QT_NO_SHORTCUT
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
#endif
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = list()->view()->isVisible();
        return state;
    }

    // The popup list, and for an editable list its field.
    int childCount() const override {
        return list()->isEditable() ? 2 : 1;
    }

    QAccessibleInterface* child(int index) const override {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* field = list()->isEditable() ? list()->lineEdit() : nullptr;
        if (field && field->rect().contains(field->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    // An editable list is its field's focus proxy, so the field never has the focus itself.
    QAccessibleInterface* focusChild() const override {
        if (list()->isEditable())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return QAccessibleWidget::focusChild();
    }

    QStringList actionNames() const override {
        return {showMenuAction(), pressAction()};
    }

    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override {
        return {};
    }

    // The text: the selected entry, read-only, nothing selected in it.
    QString text(int startOffset, int endOffset) const override {
        const QString all = value();
        const auto size = static_cast<int>(all.size());
        const int end = endOffset < 0 ? size : std::min(endOffset, size);
        const int start = std::clamp(startOffset, 0, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(value().size());
    }
    int cursorPosition() const override {
        return 0;
    }
    void setCursorPosition(int) override {}
    int selectionCount() const override {
        return 0;
    }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override {
        return {};
    }
    int offsetAtPoint(const QPoint&) const override {
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QComboBox* list() const {
        return static_cast<QComboBox*>(widget());
    }

    QString value() const {
        return list()->isEditable() ? list()->lineEdit()->text() : list()->currentText();
    }
};

} // namespace

QAccessibleInterface* comboAccessible(const QString&, QObject* object) {
    // Asked once for each class of the object's class chain; the first answer is kept.
    auto* list = qobject_cast<QComboBox*>(object);
    return list ? new ComboAccessible(list) : nullptr;
}

} // namespace pw::ui
