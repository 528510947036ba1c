/*
 * Stands between the form's controls and the record document: it turns typed text into numbers,
 * puts the document's texts into the boxes and remembers which controls hold unusable text.
 * BadInput::mark records a problem when it is found; checkText and checkField throw it later, so a
 * caller that runs them first stops before using the value. ShownTexts::show lifts the marks of
 * the boxes it brings up to date.
 */
#include "ui/FormInput.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"

#include <QColor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

namespace pw::ui {

// Only the digits are made upper case, so the "x" stays small: 65280 gives "0x0000FF00".
QString hex32(std::uint32_t value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString shortLabel(const QWidget* control) {
    QString label = labelOf(control);
    if (label.endsWith(u':'))
        label.chop(1);
    return label;
}

std::int64_t typedValue(const FieldSpec& field, const QString& text) {
    // UTF-8, so that the conversion error shows the text as typed.
    const std::int32_t typed = strToInt(text.toStdString());
    // "0xFFFF0000" arrives as the 32-bit number -65536; going through the unsigned type makes it
    // 4294901760, where widening it directly would keep the minus sign. Other codings do keep it:
    // -1 stays -1.
    return field.coding == FieldCoding::Masked
               ? static_cast<std::int64_t>(static_cast<std::uint32_t>(typed))
               : typed;
}

bool leaveUndoToTheRecord(QEvent* event) {
    // Qt sends this event to the focused widget before it tries shortcuts; a text field that
    // accepts it would keep the key for its own undo.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Y is tested by itself because not every platform counts it among its standard redo
    // keys.
    if (!key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo) &&
        key->keyCombination() != QKeyCombination(Qt::CTRL, Qt::Key_Y))
        return false;
    event->ignore(); // the window's own shortcut gets the key
    return true;
}

void BadInput::mark(QWidget* control, const QString& problem) {
    QPalette palette = control->palette();
    if (problem.isEmpty()) {
        // A control that was not marked keeps its palette untouched.
        if (!m_problems.remove(control))
            return;
        palette.setColor(QPalette::Text, control->parentWidget()->palette().color(QPalette::Text));
    } else {
        // A second problem for the same control replaces the first.
        m_problems.insert(control, problem);
        palette.setColor(QPalette::Text, QColor(176, 0, 0));
    }
    control->setPalette(palette);
}

void BadInput::checkText(const QWidget* text) const {
    if (contains(text))
        throw Error(problem(text).toStdString());
}

void BadInput::checkField(QTabWidget* pages, QLineEdit* field) const {
    if (!contains(field))
        return;
    // The page is turned before the focus is set, since a field on a hidden page cannot show it.
    // Fields may sit inside groups, hence the ancestor test.
    for (int p = 0; p < pages->count(); ++p)
        if (pages->widget(p)->isAncestorOf(field))
            pages->setCurrentIndex(p);
    field->setFocus();
    field->selectAll();
    throw Error(problem(field).toStdString() + "\nField: " + shortLabel(field).toStdString());
}

void ShownTexts::show(const std::string& documentName, const std::string& documentDescription,
                      QLineEdit* nameBox, QPlainTextEdit* descriptionBox, BadInput& badInput) {
    // Compared with the text last shown, not with the box, so unfinished typing survives a
    // refresh. After reset() there is no last text, and both boxes are brought up to date.
    if (name != documentName) {
        name = documentName;
        badInput.mark(nameBox, {});
        const QString shown = toUi(documentName);
        // Setting an equal text would still move the cursor, for instance when the document has
        // just taken over what was typed.
        if (nameBox->text() != shown)
            nameBox->setText(shown);
    }
    if (description != documentDescription) {
        description = documentDescription;
        badInput.mark(descriptionBox, {});
        const QString shown = toUi(documentDescription);
        if (plainTextOf(descriptionBox) != shown)
            descriptionBox->setPlainText(shown);
    }
}

} // namespace pw::ui
