/*
 * Holds one open record as its bytes, name and description, and makes changes to it undoable. A
 * setter builds the complete next state on a scratch RecordEdit, and push pairs it with the
 * current state in a RecordCommand. The undo stack then runs the command, which comes back through
 * apply, the same way an undo does. m_edit and m_state.bytes must describe the same bytes, so they
 * are replaced together. Opening and closing bypass the commands and clear the stack, while a save
 * keeps it and marks its position clean.
 */
#include "ui/RecordDocument.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <stdexcept>

namespace pw::ui {

// One change of the record, kept as the states before and after: the same
// command serves every field, the kind and the texts, and merges with the
// next change of the same field into one step.
class RecordCommand : public QUndoCommand {
  public:
    RecordCommand(RecordDocument& document, std::optional<FieldId> field, RecordState before,
                  RecordState after, const QString& what)
        : QUndoCommand(what), m_document(document), m_field(field), m_before(std::move(before)),
          m_after(std::move(after)) {}

    void redo() override { m_document.apply(m_after); }
    void undo() override { m_document.apply(m_before); }
    // Qt never tries to merge commands whose id is -1, so a change without a field stays a step of
    // its own.
    int id() const override { return m_field ? static_cast<int>(*m_field) : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        if (other->id() != id())
            return false;
        // m_before keeps the state before the first change: a field going from 10 to 12 and then
        // from 12 to 15 becomes one step from 10 to 15.
        m_after = static_cast<const RecordCommand*>(other)->m_after;
        // Typed back to what it was: no step left to undo.
        setObsolete(m_after == m_before);
        // Tells the stack that the other command has been absorbed, and the stack deletes it.
        return true;
    }

  private:
    RecordDocument& m_document;
    std::optional<FieldId> m_field;
    RecordState m_before;
    RecordState m_after;
};

RecordDocument::RecordDocument(QObject* parent) : QObject(parent), m_stack(new QUndoStack(this)) {}

RecordDocument::~RecordDocument() = default;

namespace {
// The getters return references, so a closed document needs a string that outlives the call.
const std::string kNothing;
} // namespace

const std::string& RecordDocument::path() const {
    return m_edit ? m_edit->path() : kNothing;
}

// After a save these are the bytes written, since saved() makes them the new original.
const std::string& RecordDocument::bytesAsRead() const {
    return m_edit ? m_edit->original() : kNothing;
}

const std::string& RecordDocument::bytes() const {
    return m_state.bytes;
}

const RecordType& RecordDocument::recordType() const {
    return m_edit ? m_edit->record() : kItemRecord;
}

int RecordDocument::kindCode() const {
    return m_edit ? m_edit->kindCode() : -1;
}

bool RecordDocument::has(FieldId id) const {
    return m_edit && m_edit->has(fieldSpec(id));
}

// Throws for a closed document as well as for a field the record lacks, so callers ask has()
// first.
std::int64_t RecordDocument::get(FieldId id) const {
    if (!has(id))
        throw std::logic_error("the record has no field " + std::string(fieldSpec(id).name));
    return m_edit->get(fieldSpec(id));
}

bool RecordDocument::isModified() const {
    return isOpen() && !m_stack->isClean();
}

// Makes a scratch edit over other bytes with the same path and original. It dereferences m_edit,
// so a record must be open.
RecordEdit RecordDocument::editOf(const std::string& bytes) const {
    return RecordEdit(m_edit->path(), m_edit->original(), bytes);
}

void RecordDocument::open(std::string path, std::string gamePath, std::string bytes,
                          std::string name, std::string description) {
    // The old commands hold whole states of the previous record; an undo would put its bytes into
    // the new one.
    m_stack->clear();
    // Copies bytes twice, so it has to come before they are moved into m_state.
    m_edit.emplace(std::move(path), bytes, bytes);
    m_gamePath = std::move(gamePath);
    m_state = {std::move(bytes), std::move(name), std::move(description)};
    m_savedName = m_state.name;
    m_savedDescription = m_state.description;
    m_savedTextId = m_edit->get(fieldSpec(m_edit->record().textIdField));
    emit opened();
    emit changed();
}

// Fills in texts without an undo step. It belongs before the first change: commands keep whole
// states, so undoing an earlier one would bring back the texts from before this call.
void RecordDocument::setOpenedTexts(std::string name, std::string description) {
    m_state.name = std::move(name);
    m_state.description = std::move(description);
    m_savedName = m_state.name;
    m_savedDescription = m_state.description;
    emit changed();
}

void RecordDocument::close() {
    m_stack->clear();
    m_edit.reset();
    m_gamePath.clear();
    m_state = {};
    m_savedName.clear();
    m_savedDescription.clear();
    m_savedTextId = 0;
    emit opened();
    emit changed();
}

void RecordDocument::saved(std::string path, std::string bytes) {
    m_edit.emplace(std::move(path), bytes, bytes);
    m_state.bytes = std::move(bytes);
    m_savedName = m_state.name;
    m_savedDescription = m_state.description;
    m_savedTextId = m_edit->get(fieldSpec(m_edit->record().textIdField));
    // The steps stay, so undoing past the save makes the record modified again, and redoing up to
    // it makes it unmodified.
    m_stack->setClean();
    emit changed();
}

void RecordDocument::push(std::optional<FieldId> id, RecordState after, const QString& what) {
    // An unchanged value must not leave an empty step or mark the record modified.
    if (after == m_state)
        return;
    // The stack calls redo at once, so m_state is already the new state when this returns. The
    // stack owns the command and may delete it by merging.
    m_stack->push(new RecordCommand(*this, id, m_state, std::move(after), what));
}

void RecordDocument::apply(const RecordState& state) {
    *m_edit = editOf(state.bytes);
    // Set only after the edit has been rebuilt, so bytes it refuses with an exception leave
    // m_state alone.
    m_state = state;
    emit changed();
}

void RecordDocument::setField(FieldId id, std::int64_t value, const QString& what) {
    if (!m_edit)
        return;
    RecordEdit edit = editOf(m_state.bytes);
    edit.set(fieldSpec(id), value);
    push(id, {edit.bytes(), m_state.name, m_state.description}, what);
}

void RecordDocument::setKind(int code, const QString& what) {
    if (!m_edit)
        return;
    RecordEdit edit = editOf(m_state.bytes);
    edit.setKind(code);
    // The field serves only as the merge key here; a type without a kind field of its own falls
    // back to Kind.
    push(recordType().kindField.value_or(FieldId::Kind),
         {edit.bytes(), m_state.name, m_state.description}, what);
}

void RecordDocument::setText(FieldId id, std::string text, const QString& what) {
    if (!m_edit)
        return;
    RecordState after = m_state;
    // This edit is thrown away: it is there to refuse a text the message file cannot hold before
    // anything is pushed.
    RecordEdit check = editOf(m_state.bytes);
    if (fieldSpec(id).naming == FieldNaming::ItemName) {
        check.setName(text);
        after.name = std::move(text);
    } else {
        check.setDescription(text);
        after.description = std::move(text);
    }
    push(id, std::move(after), what);
}

void RecordDocument::setTextId(std::int64_t id, std::string name, std::string description,
                               const QString& what) {
    if (!m_edit)
        return;
    RecordEdit edit = editOf(m_state.bytes);
    edit.set(fieldSpec(textIdField()), id);
    // The id and both texts travel in one state, so a single undo restores all three.
    push(textIdField(), {edit.bytes(), std::move(name), std::move(description)}, what);
}

void RecordDocument::setState(std::optional<FieldId> field, RecordState after,
                              const QString& what) {
    if (!m_edit)
        return;
    // Never another type of prototype, nor texts the message file cannot hold.
    requireRecordType(recordType(), after.bytes, path());
    // Only checks the texts; the state is pushed as the caller gave it.
    RecordEdit check = editOf(after.bytes);
    check.setName(after.name);
    check.setDescription(after.description);
    push(field, std::move(after), what);
}

} // namespace pw::ui
