#pragma once

#include "item/RecordFields.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

// What the item pages and the record pages share between their controls and
// the record document.
namespace pw::ui {

// A flags number's other bits, as the format's notes write them: "0x0000FF00".
QString hex32(std::uint32_t value);

// A control's label as a message or an undo step names it: without its colon.
QString shortLabel(const QWidget* control);

// The number typed for a field; strToInt's Error for a text that is none.
// Masked bits are unsigned, so that "0xFFFF0000" is their value and not a
// negative one.
std::int64_t typedValue(const FieldSpec& field, const QString& text);

// For an event filter on the pages' fields: undo and redo are the record's,
// wherever the focus is, not a field's own, which would step its text back
// behind the document's back. True (the event taken) for those keys.
bool leaveUndoToTheRecord(QEvent* event);

// The controls whose text is no value of their field, each with the reason,
// shown in red until the text is one again.
class BadInput {
  public:
    // Marks the control with `problem`; an empty problem unmarks it.
    void mark(QWidget* control, const QString& problem);
    bool contains(const QWidget* control) const { return m_problems.contains(control); }
    QString problem(const QWidget* control) const { return m_problems.value(control); }
    // Throws the problem of a marked text box (a name, a description): its
    // message names it already.
    void checkText(const QWidget* text) const;
    // Throws the problem of a marked field, with the field named, after
    // showing the user where it is: its page of `pages`, the field, its text
    // selected.
    void checkField(QTabWidget* pages, QLineEdit* field) const;
    // Forgets every mark without touching the controls (they are gone).
    void clear() { m_problems.clear(); }

  private:
    QHash<const QWidget*, QString> m_problems;
};

// The name and description a form last showed of the document: a box is set
// again only when the document's text differs, so that text being typed stays
// as typed (and where the cursor is).
struct ShownTexts {
    std::optional<std::string> name, description;
    void reset() {
        name.reset();
        description.reset();
    }
    // Shows the document's texts in the boxes, unmarking what it sets.
    void show(const std::string& documentName, const std::string& documentDescription,
              QLineEdit* nameBox, QPlainTextEdit* descriptionBox, BadInput& badInput);
};

// While a form shows the document, what it sets is no user's edit: the depth
// of showing, one more for the scope of this.
struct Showing {
    int& depth;
    explicit Showing(int& d) : depth(d) { ++depth; }
    ~Showing() { --depth; }
};

} // namespace pw::ui
