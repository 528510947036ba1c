#pragma once

#include "item/ItemFields.h"
#include "item/RecordType.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QUndoStack;

namespace pw {
class FieldNamer;
} // namespace pw

namespace pw::ui {

class RecordDocument;

// One record of a table: where it is read and saved, its bytes and texts as
// read and as they are now.
struct TableRecord {
    std::string path;     // the file it is read from
    std::string saveFile; // where a save writes it
    bool archived = false;
    std::string read; // its bytes as read or last saved
    std::string bytes;
    std::string name;
    std::string description;
    std::string readName;
    std::string readDescription;
    std::string fileName() const;
    bool changed() const {
        return bytes != read || name != readName || description != readDescription;
    }
};

// A column: the file, the ID, the name, or a field of the table.
struct TableColumn {
    enum class What { File, Id, Name, Field } what;
    const FieldSpec* field = nullptr;
    QString title() const;
};

// The records of a folder as a table, all of one type: one row per record,
// columns chosen from the type's fields, sorted and filtered, every edit
// checked by the core's rules and one step on the table's undo stack. Rows
// are the records the filter leaves, in the sort's order.
//
// The record the main window has open is one document, not two copies: while
// it is linked (linkOpenRecord) its row shows the program's RecordDocument,
// refreshed on each of its changes, and the table's edits of that row go into
// the document as its steps (merging with the next change of the same field
// there, as the form's do). A table step, done or undone, changes only the
// bytes and name that step changed, on the record as it is then: an edit
// made meanwhile in the form is never undone by the table's undo.
class RecordTable : public QAbstractTableModel {
    Q_OBJECT
  public:
    // `namer` names the numbers beside them; it outlives the table, or the
    // next setNamer.
    RecordTable(FieldNamer& namer, QObject* parent = nullptr);
    void setNamer(FieldNamer& namer) { m_namer = &namer; }
    ~RecordTable() override;

    // The records, all of `type`, which outlives the table; the steps start afresh.
    void setRecords(const RecordType& type, std::vector<TableRecord> records);
    const RecordType& recordType() const { return *m_type; }
    // The type's name field, which the Name column shows.
    const FieldSpec& nameField() const;
    void setColumns(std::vector<TableColumn> columns);
    const std::vector<TableColumn>& columns() const { return m_columns; }
    const std::vector<TableRecord>& records() const { return m_records; }
    // The record a row shows.
    std::size_t recordAt(int row) const { return m_order[static_cast<std::size_t>(row)]; }
    int rowOf(std::size_t record) const;
    QUndoStack* undoStack() const { return m_stack; }

    // The main window's document, which outlives the table; none by default.
    void setDocument(RecordDocument* document);
    // Links the row of the record the document holds (read from, or saved
    // to, one of the records' paths): its unsaved changes of the table's
    // become one step of the document, and the row shows the document from
    // then on. Another record opened or none unlinks it, the row back to the
    // document's last saved state (the main window saved or dropped the rest).
    void linkOpenRecord();
    // The record linked to the document, if any.
    std::optional<std::size_t> linkedRecord() const { return m_linked; }

    // Rows kept: the records `keep` accepts (all when unset), in the order
    // of the sort.
    void setFilter(std::function<bool(const TableRecord&)> keep);
    // Sorts by a column, numbers as numbers and texts ignoring case, stable.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Sets the field of every record of `records` to what `change` makes of
    // its value (a value, or += -= *= as set takes them), as one step; the
    // first refusal of the core's rules throws and changes nothing.
    // A step of the linked record goes into the document as well.
    void setField(const std::vector<std::size_t>& records, const FieldSpec& field,
                  const std::function<std::int64_t(std::int64_t)>& change, const QString& what);
    void setName(std::size_t record, std::string name);
    // A record as it is on disk now (after a save elsewhere).
    void reloadRecord(std::size_t record, std::string bytes, std::string name,
                      std::string description);
    // The records saved: what they are now is what they were read as.
    void markSaved(const std::vector<std::size_t>& records, const std::vector<std::string>& files);
    // Whether a record has changes that only the table holds: the linked
    // record's are the document's, which the main window asks about.
    bool isModified() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A cell's number, or nothing for a record without the field.
    std::optional<std::int64_t> number(const TableRecord& record, const FieldSpec& field) const;
    // The cell as shown: the number with its name beside it.
    QString shown(const TableRecord& record, const TableColumn& column) const;

  signals:
    void rowsChanged(); // the filter or the records changed: the count shown
    void edited();      // a record's bytes or texts changed: a step, or the document
    // A name beside a number could not be read (a text file's error); once
    // until the records are set again.
    void lookupFailed(const QString& message);

  private:
    friend class TableCommand;
    struct State {
        std::size_t record;
        std::string bytes;
        std::string name;
    };
    // Makes each record what the step's `to` made of it, from `from`.
    void apply(const std::vector<State>& from, const std::vector<State>& to,
               std::optional<FieldId> field, const QString& what);
    void refilter();
    void documentChanged();
    void documentOpened();
    void rowChanged(std::size_t record);

    FieldNamer* m_namer;
    const RecordType* m_type = &kItemRecord;
    std::vector<TableRecord> m_records;
    std::vector<TableColumn> m_columns;
    std::vector<std::size_t> m_order;
    std::function<bool(const TableRecord&)> m_keep;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QUndoStack* m_stack;
    RecordDocument* m_document = nullptr;
    std::optional<std::size_t> m_linked;
    mutable QString m_lookupFailure;
};

} // namespace pw::ui
