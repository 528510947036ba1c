/*
 * Holds records in a flat list and shows them through m_order, a list of indexes into it that
 * filtering rebuilds and sorting permutes, so a row number and a record number differ. Edits from
 * a cell, from setField or from setName are checked with RecordEdit, put on the undo stack as a
 * TableCommand and written by apply, which do, undo and redo share. The record that the open
 * document also holds is remembered in m_linked. Its changes go to the document and come back
 * through documentChanged, which copies them into the row. setColumns and setRecords give the
 * table its content; setDocument comes before linkOpenRecord.
 */
#include "ui/RecordTable.h"

#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "item/RecordEdit.h"
#include "item/RecordSort.h"
#include "item/RecordType.h"
#include "ui/Codepage.h"
#include "ui/ErrorGuard.h"
#include "ui/RecordDocument.h"

#include <QColor>
#include <QFont>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace pw::ui {

// Cuts after the last slash of either kind, so "a/b\c.dat" gives "c.dat". A path without one is
// returned whole.
std::string TableRecord::fileName() const {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The fixed columns have literal titles; a field column takes its field's name, so such a column
// must carry a non-null field.
QString TableColumn::title() const {
    switch (what) {
    case What::File:
        return QStringLiteral("File");
    case What::Id:
        return QStringLiteral("ID");
    case What::Name:
        return QStringLiteral("Name");
    case What::Field:
        break;
    }
    // The name goes in with its length, so it needs no terminating null.
    return QString::fromLatin1(field->name.data(), static_cast<qsizetype>(field->name.size()));
}

// One step of the table: the records it changed, before and after, and the
// field it changed (none for the name), which names its step in the document.
class TableCommand : public QUndoCommand {
  public:
    // `before` and `after` must list the same records in the same order: apply pairs them by
    // position. Records are stored by index, so a step holds good as long as m_records keeps its
    // order.
    TableCommand(RecordTable& table, std::vector<RecordTable::State> before,
                 std::vector<RecordTable::State> after, std::optional<FieldId> field,
                 const QString& what)
        : QUndoCommand(what), m_table(table), m_before(std::move(before)),
          m_after(std::move(after)), m_field(field) {}
    // QUndoStack::push calls this at once, so the first run of a step takes the same path as a
    // later redo.
    void redo() override { m_table.apply(m_before, m_after, m_field, text()); }
    // The same call with the two lists swapped: the step's result becomes the state to start from.
    void undo() override { m_table.apply(m_after, m_before, m_field, text()); }

  private:
    RecordTable& m_table;
    std::vector<RecordTable::State> m_before;
    std::vector<RecordTable::State> m_after;
    std::optional<FieldId> m_field;
};

namespace {

// What a step from `from` to `to` makes of a record that is `current` now:
// `to` when nothing else changed it since, else `current` with only the bytes
// the step changes (so that an edit made meanwhile elsewhere stays). A step
// that changes the size (another kind's layout) gives `to` whole.
std::string patched(const std::string& current, const std::string& from, const std::string& to) {
    // A size change moves bytes about, so a comparison by position would mean nothing; `to` then
    // replaces the record whole.
    if (current == from || from.size() != to.size())
        return to;
    // Example: a step from "AB" to "AC" on a record that now reads "XB" changes the second byte
    // alone and gives "XC"; the X made elsewhere stays.
    std::string result = current;
    // The second bound matters when `current` has become shorter than the step's bytes: what lies
    // past its end is left out.
    for (std::size_t i = 0; i < from.size() && i < result.size(); ++i)
        if (from[i] != to[i])
            result[i] = to[i];
    return result;
}

} // namespace

// The stack is a child object of the table, which deletes it.
RecordTable::RecordTable(FieldNamer& namer, QObject* parent)
    : QAbstractTableModel(parent), m_namer(&namer), m_stack(new QUndoStack(this)) {}

RecordTable::~RecordTable() = default;

// Replaces the whole content. The filter and the sort column stay and are applied to the new
// records.
void RecordTable::setRecords(const RecordType& type, std::vector<TableRecord> records) {
    // The old steps hold indexes into the old m_records, so they have to go before the list is
    // replaced. The same holds for m_linked, which would otherwise point at an unrelated record.
    m_stack->clear();
    m_lookupFailure.clear();
    m_linked.reset();
    m_type = &type;
    m_records = std::move(records);
    refilter();
    // The open document may be one of the new records, so its row is looked for again.
    linkOpenRecord();
}

// The first field of the type that is marked as the item name wins; a type without one falls back
// to the general Name field. Sorting by name and the steps of setName use the result.
const FieldSpec& RecordTable::nameField() const {
    for (const FieldSpec& field : m_type->fields)
        if (field.naming == FieldNaming::ItemName)
            return field;
    return fieldSpec(FieldId::Name);
}

void RecordTable::setDocument(RecordDocument* document) {
    // Without this the former document would go on calling documentOpened and documentChanged on
    // this table.
    if (m_document)
        m_document->disconnect(this);
    m_document = document;
    // Drops the link without touching the row. A new document is linked when linkOpenRecord is
    // called, not here.
    m_linked.reset();
    if (!m_document)
        return;
    connect(m_document, &RecordDocument::opened, this, [this] { documentOpened(); });
    connect(m_document, &RecordDocument::changed, this, [this] { documentChanged(); });
}

void RecordTable::linkOpenRecord() {
    // Types are compared by address: the document and the table must refer to the same RecordType
    // object.
    if (!m_document || !m_document->isOpen() || &m_document->recordType() != m_type)
        return;
    const std::string& path = m_document->path();
    std::optional<std::size_t> found;
    // The first match ends the search, so when several records share a path the one with the
    // lowest index is linked.
    for (std::size_t r = 0; r < m_records.size() && !found; ++r)
        if (m_records[r].path == path || m_records[r].saveFile == path)
            found = r;
    // Linking the same record again does nothing, so the call can be repeated without adding a
    // second step to the document.
    if (!found || found == m_linked)
        return;
    // Another record was linked until now: its row goes back to its saved state before m_linked
    // moves on.
    if (m_linked)
        documentOpened();
    const TableRecord& record = m_records[*found];
    // Set before setState below, so that a change signalled from there already finds the row to
    // refresh.
    m_linked = found;
    // With nothing unsaved in the table there is nothing to carry over: the row takes the
    // document's state, its unsaved changes included.
    if (!record.changed()) {
        documentChanged();
        return;
    }
    // The table's unsaved changes of it carry over: one step of the document,
    // on the record as the document read it.
    RecordState state{patched(m_document->bytes(), record.read, record.bytes),
                      record.name != record.readName ? record.name : m_document->name(),
                      m_document->description()};
    m_document->setState(std::nullopt, std::move(state), QStringLiteral("Table changes"));
    documentChanged();
}

// Copies the document into the linked row, both the present state and the saved one, so that
// changed() and the cell marks follow the document. Without a link or an open document it does
// nothing.
void RecordTable::documentChanged() {
    if (!m_linked || !m_document->isOpen())
        return;
    TableRecord& record = m_records[*m_linked];
    record.bytes = m_document->bytes();
    record.name = m_document->name();
    record.description = m_document->description();
    // These copies are also what documentOpened falls back on once the link ends.
    record.read = m_document->bytesAsRead();
    record.readName = m_document->savedName();
    record.readDescription = m_document->savedDescription();
    if (record.path != m_document->path()) { // saved as a loose copy, say
        record.path = m_document->path();
        record.archived = false;
    }
    rowChanged(*m_linked);
    emit edited();
}

void RecordTable::documentOpened() {
    // With no record linked there is no row to put back, so the opened signal has no effect here.
    if (!m_linked)
        return;
    // What the document held beyond its last save was saved or dropped by
    // the main window before it let the record go.
    const std::size_t was = *m_linked;
    // The link goes first, so whoever listens to the signals below sees an ordinary record again.
    m_linked.reset();
    TableRecord& record = m_records[was];
    // Taken from the row's own copies, not from the document, which may hold another record by
    // now.
    record.bytes = record.read;
    record.name = record.readName;
    record.description = record.readDescription;
    rowChanged(was);
    emit edited();
}

// Repaints one row. The filter and the sort are not run again, so an edited record keeps its
// place, even if it no longer fits the filter, until the next refilter or sort.
void RecordTable::rowChanged(std::size_t record) {
    const int row = rowOf(record);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordTable::setColumns(std::vector<TableColumn> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    // The sort column is a position in the old list of columns and could name a different one in
    // the new list. The rows keep their present order.
    m_sortColumn = -1;
    endResetModel();
}

// Searches m_order from the start, so the cost grows with the number of rows. A record the filter
// hides gives -1, which callers must check before they make an index.
int RecordTable::rowOf(std::size_t record) const {
    const auto at = std::find(m_order.begin(), m_order.end(), record);
    return at == m_order.end() ? -1 : static_cast<int>(at - m_order.begin());
}

void RecordTable::setFilter(std::function<bool(const TableRecord&)> keep) {
    m_keep = std::move(keep);
    refilter();
}

// Rebuilds m_order in record order, then sorts again if a sort column is set.
void RecordTable::refilter() {
    beginResetModel();
    m_order.clear();
    m_order.reserve(m_records.size());
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (!m_keep || m_keep(m_records[i]))
            m_order.push_back(i);
    endResetModel();
    // Comes after the reset has ended, because sort announces its own layout change.
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
    emit rowsChanged();
}

std::optional<std::int64_t> RecordTable::number(const TableRecord& record,
                                                const FieldSpec& field) const {
    // Not all records of a type need have the field: has() looks at the record's own bytes, and
    // the value is read after it agrees.
    if (field.isText() || !m_type->has(record.bytes, field))
        return std::nullopt;
    return readFieldValue(record.bytes, field);
}

// Makes the text for display, which is also the edit text of the columns that are not numeric
// fields. A field the record lacks gives an empty text, not a zero.
QString RecordTable::shown(const TableRecord& record, const TableColumn& column) const {
    switch (column.what) {
    case TableColumn::What::File:
        return pathToUi(record.fileName());
    case TableColumn::What::Id: {
        const FieldSpec& id = fieldSpec(m_type->idField);
        return m_type->has(record.bytes, id) ? QString::number(readFieldValue(record.bytes, id))
                                             : QString();
    }
    case TableColumn::What::Name:
        return toUi(record.name);
    case TableColumn::What::Field:
        break;
    }
    const FieldSpec& field = *column.field;
    // Descriptions and names are kept beside the bytes in the record, so these two are answered
    // before any number is read.
    if (field.naming == FieldNaming::ItemDescription)
        return toUi(record.description);
    if (field.naming == FieldNaming::ItemName)
        return toUi(record.name);
    const auto value = number(record, field);
    if (!value)
        return QString();
    // Masked values are shown as eight hexadecimal digits padded with zeros: 255 becomes
    // 0x000000ff.
    QString text = field.coding == FieldCoding::Masked
                       ? QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(*value), 8, 16,
                                                    QLatin1Char('0'))
                       : QString::number(*value);
    // Names beside numbers, as the form shows them.
    if (field.naming != FieldNaming::None) {
        std::optional<std::string_view> name;
        try {
            name = m_namer->nameView(field, record.bytes);
        } catch (const Error& e) {
            // Painting cannot report: the window says it once, after the paint.
            if (m_lookupFailure.isEmpty()) {
                m_lookupFailure = QString::fromStdString(e.what());
                auto* self = const_cast<RecordTable*>(this);
                // A zero timer runs from the event loop, after the paint has returned. The table
                // is its context object, so the call is dropped if the table is deleted first.
                QTimer::singleShot(0, self,
                                   [self] { emit self->lookupFailed(self->m_lookupFailure); });
            }
        }
        if (name && !name->empty())
            text += QStringLiteral(" ") + toUi(*name);
    }
    return text;
}

int RecordTable::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int RecordTable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RecordTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const TableRecord& record = m_records[recordAt(index.row())];
    const TableColumn& column = m_columns[static_cast<std::size_t>(index.column())];
    const bool isNumber = column.what == TableColumn::What::Id ||
                          (column.what == TableColumn::What::Field && !column.field->isText());
    switch (role) {
    case Qt::DisplayRole:
        return shown(record, column);
    case Qt::EditRole:
        // The editor gets the bare decimal number, without the hexadecimal form or the name beside
        // it, so that setData can convert the text back.
        if (column.what == TableColumn::What::Field && !column.field->isText()) {
            const auto value = number(record, *column.field);
            return value ? QString::number(*value) : QString();
        }
        return shown(record, column);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(isNumber ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // A changed cell is marked; so is the file of a changed record.
        bool changed = false;
        if (column.what == TableColumn::What::File)
            changed = record.changed();
        else if (column.what == TableColumn::What::Name)
            changed = record.name != record.readName;
        else if (column.what == TableColumn::What::Field &&
                 column.field->naming == FieldNaming::ItemDescription)
            changed = record.description != record.readDescription;
        else if (column.what == TableColumn::What::Field && !column.field->isText())
            changed = number(record, *column.field) != [&]() -> std::optional<std::int64_t> {
                if (!m_type->has(record.read, *column.field))
                    return std::nullopt;
                return readFieldValue(record.read, *column.field);
            }();
        return changed ? QVariant(QColor(255, 236, 160)) : QVariant();
    }
    case Qt::FontRole:
        if (record.archived) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        if (column.what == TableColumn::What::File && record.archived)
            return QStringLiteral("In a data archive: a save writes a loose copy");
        return {};
    default:
        return {};
    }
}

QVariant RecordTable::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles get the default of the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole ||
        section >= static_cast<int>(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[static_cast<std::size_t>(section)].title();
}

// Names can be edited, and numeric fields that the record has. File, ID and text fields cannot.
Qt::ItemFlags RecordTable::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const TableColumn& column = m_columns[static_cast<std::size_t>(index.column())];
    const TableRecord& record = m_records[recordAt(index.row())];
    const bool editable = column.what == TableColumn::What::Name ||
                          (column.what == TableColumn::What::Field && !column.field->isText() &&
                           m_type->has(record.bytes, *column.field));
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool RecordTable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const TableColumn& column = m_columns[static_cast<std::size_t>(index.column())];
    const std::size_t record = recordAt(index.row());
    // Set at the very end of the guarded work, so a conversion or a rule that throws leaves it
    // false and the view learns that the edit was refused.
    bool done = false;
    guard([&] {
        const QString typed = value.toString();
        if (column.what == TableColumn::What::Name) {
            setName(record, fromUi(typed, QStringLiteral("Name")));
        } else if (column.what == TableColumn::What::Field) {
            // UTF-8, so that the conversion error shows the text as typed.
            const std::int32_t number = strToInt(typed.toStdString());
            // The conversion gives a signed 32-bit number, while a mask is a plain bit pattern:
            // typed -1 becomes 4294967295 here, not -1.
            const std::int64_t v =
                column.field->coding == FieldCoding::Masked
                    ? static_cast<std::int64_t>(static_cast<std::uint32_t>(number))
                    : number;
            setField(
                {record}, *column.field, [v](std::int64_t) { return v; }, column.title());
        }
        done = true;
    });
    return done;
}

void RecordTable::setField(const std::vector<std::size_t>& records, const FieldSpec& field,
                           const std::function<std::int64_t(std::int64_t)>& change,
                           const QString& what) {
    // The new states are all worked out before anything is written, so a throw halfway leaves the
    // records and the undo stack as they were.
    std::vector<State> before, after;
    for (std::size_t r : records) {
        const TableRecord& record = m_records[r];
        // The rules of every door: the core's edit refuses what the field cannot hold.
        RecordEdit edit(record.path, record.read, record.bytes);
        // Records without the field are passed over, so a selection of mixed kinds can be edited
        // together.
        if (!edit.has(field))
            continue;
        edit.set(field, change(edit.get(field)));
        // A value that comes out the same adds nothing to the step. If that holds for each record,
        // no step is pushed.
        if (edit.bytes() == record.bytes)
            continue;
        before.push_back({r, record.bytes, record.name});
        after.push_back({r, edit.bytes(), record.name});
    }
    if (!after.empty())
        m_stack->push(new TableCommand(*this, std::move(before), std::move(after), field.id, what));
}

void RecordTable::setName(std::size_t record, std::string name) {
    TableRecord& r = m_records[record];
    RecordEdit check(r.path, r.read, r.bytes);
    // Run for its check alone: it throws on a refused name, and the result in `check` is not used.
    check.setName(name);
    if (name == r.name)
        return;
    // Both states carry the same bytes, so patched finds no difference and the step changes the
    // name alone.
    m_stack->push(new TableCommand(*this, {{record, r.bytes, r.name}},
                                   {{record, r.bytes, std::move(name)}}, nameField().id,
                                   QStringLiteral("Name")));
}

void RecordTable::apply(const std::vector<State>& from, const std::vector<State>& to,
                        std::optional<FieldId> field, const QString& what) {
    for (std::size_t i = 0; i < to.size(); ++i) {
        const std::size_t r = to[i].record;
        TableRecord& record = m_records[r];
        // For the linked record these bytes match the document's, since documentChanged copies
        // them over after each change.
        std::string bytes = patched(record.bytes, from[i].bytes, to[i].bytes);
        // A field step stores the same name on both sides and so keeps whatever name the record
        // has now.
        std::string name = from[i].name != to[i].name ? to[i].name : record.name;
        if (m_linked == r) {
            // The document is the record's truth: its change refreshes the row.
            m_document->setState(field, {std::move(bytes), std::move(name), record.description},
                                 what);
            continue;
        }
        record.bytes = std::move(bytes);
        record.name = std::move(name);
        rowChanged(r);
    }
    // Sent once after all records of the step, not for each of them.
    emit edited();
}

void RecordTable::reloadRecord(std::size_t record, std::string bytes, std::string name,
                               std::string description) {
    if (m_linked == record) { // the document is its truth, and says so
        documentChanged();
        return;
    }
    TableRecord& r = m_records[record];
    // Present and saved state become equal, so the record no longer counts as changed. The undo
    // stack is kept: an older step is later patched onto these new bytes.
    r.read = r.bytes = std::move(bytes);
    r.readName = r.name = std::move(name);
    r.readDescription = r.description = std::move(description);
    const int row = rowOf(record);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// `files` runs parallel to `records`: files[i] is the file that records[i] was written to, and it
// becomes the path the record is known by.
void RecordTable::markSaved(const std::vector<std::size_t>& records,
                            const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        TableRecord& r = m_records[records[i]];
        r.read = r.bytes;
        r.readName = r.name;
        r.path = files[i];
        r.archived = false;
    }
    // Marks the present point of the stack as the saved one, so undoing past it makes the stack
    // unclean again.
    m_stack->setClean();
    // Marks and italics may change in many rows, so the whole table is repainted. An empty table
    // has no corner cells to name.
    if (!m_order.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool RecordTable::isModified() const {
    for (std::size_t r = 0; r < m_records.size(); ++r)
        if (m_records[r].changed() && m_linked != r)
            return true;
    return false;
}

void RecordTable::sort(int column, Qt::SortOrder order) {
    // Views may pass -1 for "no sort column"; the rows then stay as they are.
    if (column < 0 || column >= columnCount())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    const TableColumn& c = m_columns[static_cast<std::size_t>(column)];
    // Qt wants this order: announce the change, reorder, move the persistent indexes, then report
    // it done. Selections and the current cell would otherwise end up on other records.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    // Remembers the record behind each persistent index, since its row number means something else
    // after the sort.
    std::vector<std::size_t> recordsBefore;
    for (const QModelIndex& i : before)
        recordsBefore.push_back(recordAt(i.row()));
    // The command line's sort: numbers as numbers, texts ignoring case, stable.
    RecordSortKey key{m_type, RecordColumn{}, order == Qt::DescendingOrder};
    switch (c.what) {
    case TableColumn::What::File:
        // The file has no field, so the key's column stays as it was built.
        break;
    case TableColumn::What::Id:
        key.column.field = &fieldSpec(m_type->idField);
        break;
    case TableColumn::What::Name:
        key.column.field = &nameField();
        break;
    case TableColumn::What::Field:
        key.column.field = c.field;
        break;
    }
    std::vector<std::string> files;
    files.reserve(m_order.size());
    for (std::size_t r : m_order)
        files.push_back(m_records[r].fileName());
    std::vector<RecordView> views;
    views.reserve(m_order.size());
    // Views are built in the present row order, so rows that compare equal keep that order under
    // the stable sort.
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        const TableRecord& record = m_records[m_order[i]];
        views.push_back({record.bytes, files[i], record.name, record.description});
    }
    // The result holds positions in `views`, not record indexes. With records 4, 7, 9 in the rows
    // and a result of 2, 0, 1, the new rows are 9, 4, 7.
    const std::vector<std::size_t> sorted = sortOrder(views, key);
    std::vector<std::size_t> order;
    order.reserve(sorted.size());
    for (std::size_t position : sorted)
        order.push_back(m_order[position]);
    m_order = std::move(order);
    QModelIndexList after;
    for (std::size_t i = 0; i < before.size(); ++i)
        after.append(index(rowOf(recordsBefore[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

} // namespace pw::ui
