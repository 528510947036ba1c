#pragma once

#include "item/ItemFields.h"
#include "item/RecordEdit.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QUndoStack;

namespace pw::ui {

// What a record is at one moment: its bytes and the texts shown with it.
struct RecordState {
    std::string bytes;
    std::string name;
    std::string description;
    bool operator==(const RecordState&) const = default;
};

// The open record of the main window, a prototype of any type: the one truth
// its pages show. Every change goes through the core's edit rules first and,
// once taken, onto the undo stack as one command; a change the rules refuse
// throws their Error and changes nothing. Consecutive changes of one field
// are one undo step.
class RecordDocument : public QObject {
    Q_OBJECT
  public:
    explicit RecordDocument(QObject* parent = nullptr);
    ~RecordDocument() override;

    bool isOpen() const { return m_edit.has_value(); }
    // The file read, and the record's path inside the game when it was
    // opened through the layers (empty otherwise). Empty with no record.
    const std::string& path() const;
    const std::string& gamePath() const { return m_gamePath; }
    // The file's bytes as read or last saved, and as they are now.
    const std::string& bytesAsRead() const;
    const std::string& bytes() const;
    // The record's type (byte 0 of its bytes); the item type with no record.
    const RecordType& recordType() const;
    bool isItem() const { return isOpen() && &m_edit->record() == &kItemRecord; }
    int kindCode() const;
    bool has(FieldId id) const;
    std::int64_t get(FieldId id) const;
    // The field of the record's type that holds its text ID.
    FieldId textIdField() const { return recordType().textIdField; }
    const std::string& name() const { return m_state.name; }
    const std::string& description() const { return m_state.description; }
    // The texts as read or last saved, and the text ID they belong to: a
    // save writes a text only when it differs or belongs to another ID now.
    const std::string& savedName() const { return m_savedName; }
    const std::string& savedDescription() const { return m_savedDescription; }
    std::int64_t savedTextId() const { return m_savedTextId; }

    QUndoStack* undoStack() const { return m_stack; }
    bool isModified() const;

    // A record read from `path` (its bytes `bytes`) with the texts found for
    // it; the undo stack starts afresh, clean.
    void open(std::string path, std::string gamePath, std::string bytes, std::string name,
              std::string description);
    // The texts found for the record as it was opened (its display looks
    // them up): the state they start from, not a change.
    void setOpenedTexts(std::string name, std::string description);
    // No record.
    void close();
    // After a save: the record as written to `path` is the clean state.
    void saved(std::string path, std::string bytes);

    // `what` names the change in the Edit menu ("Undo Price").
    void setField(FieldId id, std::int64_t value, const QString& what);
    void setKind(int code, const QString& what);
    // The record's name or description field.
    void setText(FieldId id, std::string text, const QString& what);
    // A new text ID brings the texts found at it.
    void setTextId(std::int64_t id, std::string name, std::string description, const QString& what);
    // The record's bytes and texts made `after` at once, as another view of
    // the record (the table) changed them: checked as a record of the same
    // type with texts its message file can hold. A step of `field` merges
    // with the next change of that field as any other; without one it is a
    // step of its own.
    void setState(std::optional<FieldId> field, RecordState after, const QString& what);

  signals:
    // The record changed (an edit, an undo or redo, a save, another record).
    void changed();
    // Another record (or none) is shown from now on.
    void opened();

  private:
    friend class RecordCommand;
    void push(std::optional<FieldId> id, RecordState after, const QString& what);
    void apply(const RecordState& state);
    RecordEdit editOf(const std::string& bytes) const;

    std::optional<RecordEdit> m_edit;
    RecordState m_state;
    std::string m_gamePath;
    std::string m_savedName;
    std::string m_savedDescription;
    std::int64_t m_savedTextId = 0;
    QUndoStack* m_stack;
};

} // namespace pw::ui
