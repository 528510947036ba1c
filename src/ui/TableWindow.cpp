/*
 * Shows the records of one type in a folder as an editable table with a filter line, and saves the
 * changed ones as one batch. showFolder lists and reads the files and hands them to RecordTable,
 * which holds the records, the undo stack and the filtered rows; the handlers here translate
 * selected cells to record indexes and work on those. One record may be linked to the document the
 * main window has open, so saving and opening keep both in step. The table and the filter look
 * names up through m_namer, which is replaced when the text files are to be read afresh. Unsaved
 * changes are asked about before another folder is shown or the window closes.
 */
#include "ui/TableWindow.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/VirtualFs.h"
#include "item/BatchCommit.h"
#include "item/FieldNamer.h"
#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"
#include "item/RecordEdit.h"
#include "item/RecordFilter.h"
#include "item/RecordType.h"
#include "item/SaveLocation.h"
#include "settings/TableColumns.h"
#include "text/NameKeys.h"
#include "text/TextSaveLocation.h"
#include "ui/Codepage.h"
#include "ui/ErrorGuard.h"
#include "ui/Look.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/RecordDocument.h"
#include "ui/RecordTable.h"
#include "ui/SaveQuestion.h"
#include "ui/TextQuestion.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pw::ui {
namespace {

// The columns a first table of a type shows beside the file, ID and name:
// what a balance mod asks of every item (and a weapon's damage, range and
// AP) or creature, what a map maker asks of the rest.
std::vector<std::string_view> defaultColumns(const RecordType& type) {
    // Types are told apart by address, as the k...Record objects stand for the types themselves.
    // The names are looked up later by chosenColumns, which drops one the type has no field for.
    // The last list is for items and for whatever type has no branch above it.
    if (&type == &kCritterRecord)
        return {"base.hitPoints", "base.actionPoints", "experience", "team", "aiPacket"};
    if (&type == &kSceneryRecord)
        return {"subtype", "material"};
    if (&type == &kWallRecord || &type == &kTileRecord)
        return {"material"};
    if (&type == &kMiscRecord)
        return {"light.radius"};
    return {"kind", "weight", "price", "damage.min", "damage.max", "attack1.range", "attack1.ap"};
}

// An example filter of the type's fields, shown in the empty filter line.
QString filterExample(const RecordType& type) {
    // Has the same branches as defaultColumns, with the item example as the fallback; a new type
    // needs a line in both to get more than the item texts.
    if (&type == &kCritterRecord)
        return QStringLiteral("base.hitPoints>50 team=1 name~raider");
    if (&type == &kSceneryRecord)
        return QStringLiteral("subtype=door material=metal");
    if (&type == &kWallRecord || &type == &kTileRecord)
        return QStringLiteral("material=metal name~wall");
    if (&type == &kMiscRecord)
        return QStringLiteral("light.radius>0");
    return QStringLiteral("kind=weapon weight>10 name~rifle");
}

// The records a folder's table shows are of one type: the one its name says
// ("critters", "scenery", ...; recordTypeOfFolder), else the one most of its
// files are (items on a tie, and for a folder without prototypes).
const RecordType& tableTypeOf(const std::string& directory, const std::vector<ListedItem>& listed) {
    if (const RecordType* named = recordTypeOfFolder(directory))
        return *named;
    // Counts files by type code, which is also the index into recordTypes(). Codes below 0 or past
    // the last type are not counted, so they can't index outside the vector.
    std::vector<std::size_t> counts(recordTypes().size(), 0);
    for (const ListedItem& item : listed)
        if (item.typeCode >= 0 && static_cast<std::size_t>(item.typeCode) < counts.size())
            ++counts[static_cast<std::size_t>(item.typeCode)];
    // With counts 3, 5, 5 the index is 1, the first of the two fives. With no file counted all are
    // 0 and the index is 0, so a type is returned for an empty folder too.
    const auto most = std::max_element(counts.begin(), counts.end()); // the first of the most
    return *recordTypes()[static_cast<std::size_t>(most - counts.begin())];
}

// The type's records in the plural, as its folder is named: "critters".
QString pluralOf(const RecordType& type) {
    // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    const std::string_view folder = type.gameFolder.substr(type.gameFolder.find_last_of('/') + 1);
    return QString::fromLatin1(folder.data(), static_cast<qsizetype>(folder.size()));
}

// A change typed for many rows: "5" or "=5" a value, "+=5", "-=5" a sum,
// "*=1.1" a factor rounded to the nearest whole number.
std::function<std::int64_t(std::int64_t)> changeOf(const QString& typed) {
    // Splits the text into operator and operand and returns the change as a function of the old
    // value. Text without one of the operators counts as a plain value: "-5" starts with "-", not
    // "-=", so it sets -5, while "-=5" subtracts 5. Blanks around the text and after the operator
    // are ignored.
    const QString text = typed.trimmed();
    QString op = QStringLiteral("=");
    QString operand = text;
    for (const QString& candidate :
         {QStringLiteral("+="), QStringLiteral("-="), QStringLiteral("*="), QStringLiteral("=")}) {
        if (text.startsWith(candidate)) {
            op = candidate;
            operand = text.mid(candidate.size()).trimmed();
            break;
        }
    }
    if (op == QStringLiteral("*=")) {
        bool ok = false;
        const double factor = operand.toDouble(&ok);
        if (!ok || !std::isfinite(factor))
            throw Error("'" + operand.toStdString() + "' is not a valid factor");
        return [factor](std::int64_t old) {
            // std::round takes halves away from zero: 10 with "*=1.25" is 12.5 and becomes 13, and
            // -10 becomes -13. The range is tested before the cast because casting a double that
            // int64_t can't hold is undefined behaviour.
            const double scaled = std::round(static_cast<double>(old) * factor);
            // Beyond any field: the field's range check names it.
            return scaled > -9.0e18 && scaled < 9.0e18 ? static_cast<std::int64_t>(scaled)
                                                       : INT64_MAX;
        };
    }
    const std::int64_t number = strToInt(operand.toStdString());
    if (op == QStringLiteral("+="))
        return [number](std::int64_t old) { return old + number; };
    if (op == QStringLiteral("-="))
        return [number](std::int64_t old) { return old - number; };
    // The old value is ignored, so the chosen rows all get the same number.
    return [number](std::int64_t) { return number; };
}

// A file's path inside the game, where paths are joined with "/".
std::string gamePathIn(const std::string& folder, const std::string& name) {
    // The game's root folder is the empty string; a name in it gets no leading "/".
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

// Builds the widgets and connects them; the records come later with showFolder. The namer is made
// in the initializer list because the RecordTable created in the body takes a reference to it. The
// object names set here are what findChild looks the widgets up by.
TtableWindow::TtableWindow(Program& program, ProgramWindows& windows, QWidget* parent)
    : QWidget(parent, Qt::Window), m_program(program), m_windows(windows),
      m_namer(std::make_unique<FieldNamer>(program.paths())) {
    setObjectName(QStringLiteral("tableWindow"));
    setWindowTitle(QStringLiteral("Protowright | Table"));
    applyLook(this);
    resize(900, 500);

    m_table = new RecordTable(*m_namer, this);
    // The table gets the main window's document itself, not a copy: a linked row and the main
    // window then work on the same open record.
    m_table->setDocument(&program.document());
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterField = new QLineEdit(this);
    filterField->setObjectName(QStringLiteral("filterField"));
    // Stands only until showFolder puts in the example for the type it finds.
    filterField->setPlaceholderText(QStringLiteral("kind=weapon weight>10 name~rifle"));
    filterField->setToolTip(QStringLiteral(
        "Conditions separated by blanks, all of which must hold: FIELD OP VALUE with OP one of "
        "= != < <= > >= ~ (a part of a text or a name, ignoring case); quote a value with "
        "blanks."));
    filterLabel->setBuddy(filterField);
    rowCount = new QLabel(this);
    rowCount->setObjectName(QStringLiteral("rowCount"));
    top->addWidget(filterLabel);
    top->addWidget(filterField, 1);
    top->addWidget(rowCount);
    layout->addLayout(top);
    filterError = new QLabel(this);
    filterError->setObjectName(QStringLiteral("filterError"));
    QPalette red = filterError->palette();
    red.setColor(QPalette::WindowText, QColor(176, 0, 0));
    filterError->setPalette(red);
    filterError->hide();
    layout->addWidget(filterError);

    recordTable = new QTableView(this);
    recordTable->setObjectName(QStringLiteral("recordTable"));
    recordTable->setAccessibleName(QStringLiteral("Records"));
    recordTable->setModel(m_table);
    recordTable->setSortingEnabled(true);
    // Section -1 is no column: the rows start in the model's own order, not sorted by the first
    // column, until a header is clicked.
    recordTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Columns fit the first rows' texts: measuring all of 10,000 rows would
    // cost more than reading them.
    recordTable->horizontalHeader()->setResizeContentsPrecision(200);
    // Single cells are selected, not whole rows, since setColumnClick needs to know the column as
    // well; selectedRecords folds the cells of a row into one record.
    recordTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    recordTable->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    recordTable->verticalHeader()->setDefaultSectionSize(recordTable->fontMetrics().height() + 6);
    // Lets eventFilter see Enter before the view handles it.
    recordTable->installEventFilter(this);
    layout->addWidget(recordTable, 1);

    auto* buttons = new QHBoxLayout;
    // Makes a button whose click runs a member function inside guard. The handlers throw Error for
    // a wrong selection or a failed save, and an exception must not leave a slot into Qt's event
    // loop, so a new button should be made through this too.
    auto button = [&](const char* name, const QString& caption, auto handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, handler] { guard([&] { (this->*handler)(); }); });
        buttons->addWidget(b);
        return b;
    };
    button("columnsButton", QStringLiteral("Columns..."), &TtableWindow::columnsButtonClick);
    button("setButton", QStringLiteral("Set column..."), &TtableWindow::setColumnClick);
    button("compareButton", QStringLiteral("Compare"), &TtableWindow::compareButtonClick);
    button("openButton", QStringLiteral("Open"), &TtableWindow::openCurrentRow);
    buttons->addStretch(1);
    saveButton = button("saveButton", QStringLiteral("Save"), &TtableWindow::saveButtonClick);
    layout->addLayout(buttons);

    // The table's own steps, wherever the focus is in this window.
    QUndoStack* stack = m_table->undoStack();
    QAction* undo = stack->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("tableUndoAction"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = stack->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("tableRedoAction"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto* save = new QAction(QStringLiteral("&Save"), this);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { guard([this] { saveButtonClick(); }); });
    // A shortcut works only while its action belongs to a widget; added to the window itself,
    // these three react wherever the focus is in it.
    addActions({undo, redo, save});

    // Runs at each change of the text, so half-typed conditions are parsed as well;
    // filterFieldChange therefore shows a parse error in a label and does not throw it.
    connect(filterField, &QLineEdit::textChanged, this, [this] { filterFieldChange(); });
    connect(m_table, &RecordTable::rowsChanged, this, [this] { updateCount(); });
    // The table reports a failed lookup by a signal; throwing the message inside guard brings it
    // to the user the same way as the errors of the buttons.
    connect(m_table, &RecordTable::lookupFailed, this,
            [](const QString& message) { guard([&] { throw Error(message.toStdString()); }); });
    connect(stack, &QUndoStack::indexChanged, this, [this] { updateCaption(); });
    connect(m_table, &RecordTable::edited, this, [this] { updateCaption(); });
    connect(recordTable, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click on a cell it cannot edit opens the record.
        if (!(m_table->flags(index) & Qt::ItemIsEditable))
            guard([this] { openCurrentRow(); });
    });
}

TtableWindow::~TtableWindow() {
    // The table, a child, clears its stack as it goes, when this window is a
    // bare QWidget already: its caption must not be updated then.
    m_table->undoStack()->disconnect(this);
    m_table->disconnect(this);
}

// Builds the columns for a type: file, ID and name first, then the fields from the stored choice
// or, when nothing is stored, from defaultColumns. A stored list that is empty counts as a choice
// and leaves just the first three.
std::vector<TableColumn> TtableWindow::chosenColumns(const RecordType& type) const {
    std::vector<TableColumn> columns{
        {TableColumn::What::File}, {TableColumn::What::Id}, {TableColumn::What::Name}};
    std::vector<std::string> names;
    if (auto stored = readTableColumns(m_program.registry(), type.noun))
        names = *stored;
    else
        for (std::string_view name : defaultColumns(type))
            names.emplace_back(name);
    for (const std::string& name : names)
        if (const FieldSpec* field = type.findField(name);
            field && field->naming != FieldNaming::ItemName)
            columns.push_back({TableColumn::What::Field, field});
    return columns;
}

void TtableWindow::storeColumns(const std::vector<TableColumn>& columns) {
    // The file, ID and name columns are not stored, as chosenColumns puts them in front again. The
    // choice is kept under the type's noun, so critters and items, for example, have separate
    // lists.
    std::vector<std::string> names;
    for (const TableColumn& column : columns)
        if (column.what == TableColumn::What::Field)
            names.emplace_back(column.field->name);
    writeTableColumns(m_program.registry(), names, m_table->recordType().noun);
}

// Replaces the table's contents with the records of `folder`. It returns with the old table
// untouched when the user cancels the question about unsaved changes. Otherwise the order matters:
// namer first, then the listing, the type drawn from it, the records with their names, and last
// the filter, which is parsed against the new type.
void TtableWindow::showFolder(const QString& folder) {
    if (!maybeSaveChanges())
        return;
    m_folder = folder;
    // The text files as they are now: names read afresh.
    auto namer = std::make_unique<FieldNamer>(m_program.paths());
    // The table is pointed at the new namer before the move below, which destroys the one it has
    // used so far.
    m_table->setNamer(*namer);
    m_namer = std::move(namer);
    const std::string directory = pathFromUi(folder);
    const GameLayers& layers = m_program.layers();
    ListingOptions options;
    options.proItemMsgFile = m_program.paths().proItemMsgFile;
    std::vector<ListedItem> listed;
    // There are three ways to list. With game layers set up, the folder is a path inside the game
    // and the layers are listed together; a folder inside an archive is listed merged with the
    // folder its items are saved to; any other folder is listed as it is on disk.
    if (!layers.empty())
        listed = listLayeredFolder(layers, directory, options);
    else if (auto archive = findArchive(directory))
        listed = listMergedFolder(std::optional(archivedItemsSaveFolder(*archive, std::string())),
                                  directory, options);
    else
        listed = listFolder(directory, options);

    const RecordType& type = tableTypeOf(directory, listed);
    std::vector<TableRecord> records;
    records.reserve(listed.size());
    for (const ListedItem& item : listed) {
        // One type at a time: the listing read byte 0, so the others are not read again.
        if (item.typeCode != type.typeCode)
            continue;
        TableRecord record;
        // The listing gives a path of its own where the file does not simply lie in `directory`;
        // when it is empty, the path is put together from the folder and the file name.
        record.path = item.path.empty() ? joinPath(directory, item.fileName) : item.path;
        record.archived = item.archived;
        // `bytes` is the copy that gets edited and `read` stays as the file was. Saving hands both
        // to RecordEdit, so `read` must not follow an edit.
        record.bytes = record.read = readItemFile(record.path);
        // A prototype of another type, or a file too short for one, is the
        // open window's and check's to name.
        if (findRecordType(record.bytes) != &type ||
            record.bytes.size() < static_cast<std::size_t>(type.headerSize()))
            continue;
        // With layers a record is read from the layer that has it but written to the save path for
        // its game path, so `path` and `saveFile` can differ; saveButtonClick and recordSaved both
        // depend on the distinction.
        if (!layers.empty())
            record.saveFile = layers.savePath(gamePathIn(directory, item.fileName));
        else
            record.saveFile = record.path;
        // -1 stands for a record that yields no text ID. The name and description are kept twice,
        // like the bytes, so that a save can tell which of the texts were edited.
        const std::int32_t textId = type.textId(record.bytes).value_or(-1);
        record.name = record.readName = m_namer->recordName(type, textId);
        record.description = record.readDescription = m_namer->recordDescription(type, textId);
        records.push_back(std::move(record));
    }
    m_table->setColumns(chosenColumns(type));
    m_table->setRecords(type, std::move(records));
    filterField->setPlaceholderText(filterExample(type));
    recordTable->resizeColumnsToContents();
    // The text in the filter line stays from folder to folder but is parsed anew, since a
    // condition such as "weight>10" may name a field the new type lacks.
    filterFieldChange();
    updateCaption();
}

void TtableWindow::filterFieldChange() {
    // The command line's language, compiled as one types; an error is shown
    // under the line and the rows stay as they were.
    RecordFilter filter;
    try {
        // Fields are resolved against the type the table shows now, so the table must have its
        // records before this runs. On an error the return below leaves the last valid filter in
        // force.
        filter = RecordFilter::parse(m_table->recordType(), filterField->text().toStdString());
    } catch (const FilterError& e) {
        filterError->setText(QString::fromStdString(e.what()));
        filterError->show();
        return;
    }
    filterError->hide();
    // An empty line has no conditions; passing an empty function takes the filter off, instead of
    // running one that lets everything through.
    if (filter.empty()) {
        m_table->setFilter({});
        return;
    }
    FieldNamer* names = m_namer.get();
    // The filter tests the edited bytes and texts, not those read from disk. In "weight>10
    // name~rifle" the weight comes from the record's current bytes and the name from its current
    // name, so unsaved edits count.
    m_table->setFilter([filter = std::move(filter), names](const TableRecord& record) {
        const std::string file = record.fileName();
        return filter.matches({record.bytes, file, record.name, record.description}, names);
    });
}

void TtableWindow::updateCount() {
    // The first number is the rows left by the filter, the second the records loaded: "3 of 40"
    // when 37 are filtered out.
    rowCount->setText(QStringLiteral("%1 of %2")
                          .arg(m_table->rowCount())
                          .arg(static_cast<qulonglong>(m_table->records().size())));
}

void TtableWindow::updateCaption() {
    setWindowTitle(QStringLiteral("Protowright | Table of %1 - %2%3")
                       .arg(pluralOf(m_table->recordType()), QDir::toNativeSeparators(m_folder),
                            m_table->isModified() ? QStringLiteral(" *") : QString()));
}

// Returns indexes into m_table->records(), not row numbers: sorting and filtering change a
// record's row, and recordAt translates it. Cells selected in rows 2, 2 and 5 give two records, in
// the order the selection lists them.
std::vector<std::size_t> TtableWindow::selectedRecords() const {
    std::vector<std::size_t> records;
    for (const QModelIndex& index : recordTable->selectionModel()->selectedIndexes()) {
        const std::size_t record = m_table->recordAt(index.row());
        if (std::find(records.begin(), records.end(), record) == records.end())
            records.push_back(record);
    }
    return records;
}

// Applies one change to a column in many rows. The current cell names the column, while the
// selected cells, whichever column they are in, name the rows.
void TtableWindow::setColumnClick() {
    const QModelIndex current = recordTable->currentIndex();
    if (!current.isValid())
        return;
    const TableColumn& column = m_table->columns()[static_cast<std::size_t>(current.column())];
    if (column.what != TableColumn::What::Field || column.field->isText())
        throw Error("Choose a cell of a number column to set");
    const std::vector<std::size_t> records = selectedRecords();
    const auto typed = askText(this, QStringLiteral("Set column"),
                               QStringLiteral("%1 of %2 rows (a value, or +=, -=, *=):")
                                   .arg(column.title())
                                   .arg(static_cast<qulonglong>(records.size())),
                               QString());
    if (!typed)
        return;
    // changeOf is evaluated before setField is entered, so a factor that can't be read throws
    // before a record is changed. The last argument describes the change, such as "price of 12
    // rows".
    m_table->setField(records, *column.field, changeOf(*typed),
                      QStringLiteral("%1 of %2 rows")
                          .arg(column.title())
                          .arg(static_cast<qulonglong>(records.size())));
}

// Writes the changed records as one batch and then brings the table, the text files and the main
// window's document in line with what was written. One file's failure does not undo the others:
// the records that were saved are marked as such, and the first error is thrown only at the end.
void TtableWindow::saveButtonClick() {
    std::vector<std::size_t> changed;
    for (std::size_t r = 0; r < m_table->records().size(); ++r)
        if (m_table->records()[r].changed())
            changed.push_back(r);
    if (changed.empty())
        return;
    const RecordType& type = m_table->recordType();
    RecordDocument& document = m_program.document();
    const std::optional<std::size_t> linked = m_table->linkedRecord();
    const bool layered = !m_program.layers().empty();
    const CommitPlaces places = m_program.commitPlaces(layered);
    BatchCommit batch(places);
    // `added`, `files` and later `failures` run in parallel: entry i of each belongs to the i-th
    // edit given to the batch. A new `continue` in the loop below must skip all of them alike.
    std::vector<std::size_t> added;
    std::vector<std::string> files;
    std::optional<std::string> messagesFile;
    for (std::size_t r : changed) {
        const TableRecord& record = m_table->records()[r];
        RecordEdit edit(record.saveFile, record.read, record.bytes);
        // Read from where it goes: another program's change since is found
        // at the rename, not written over.
        if (record.path == record.saveFile && !record.archived)
            edit.expectOnDisk(record.read);
        // The record the main window has open writes its texts as its save
        // would: also when they belong to another text ID now.
        const bool otherTextId =
            linked == r && document.get(document.textIdField()) != document.savedTextId();
        // Texts are set only when edited, so a save that changes just numbers leaves the text file
        // out of it. With another text ID the unchanged texts must be written too, because they
        // now belong under the new ID.
        if (otherTextId || record.name != record.readName)
            edit.setName(record.name);
        if (otherTextId || record.description != record.readDescription)
            edit.setDescription(record.description);
        const Committed done = batch.add(edit);
        if (done.messagesFile)
            messagesFile = done.messagesFile;
        added.push_back(r);
        files.push_back(done.itemFile);
    }
    const std::vector<std::exception_ptr> failures = batch.run();
    std::vector<std::size_t> saved;
    std::vector<std::string> savedFiles;
    std::exception_ptr first;
    for (std::size_t i = 0; i < added.size(); ++i) {
        // A null entry means the edit was written. A failed record stays out of `saved` and so
        // keeps its changes in the table for another try.
        if (failures[i]) {
            if (!first)
                first = failures[i];
            continue;
        }
        saved.push_back(added[i]);
        savedFiles.push_back(files[i]);
    }
    // Text was written, possibly to a different file than the one names came from, such as a copy
    // in the save folder. The program's paths are set first and the new namer is made from them
    // afterwards; the other way round it would still read the old file.
    if (batch.messagesWritten(type)) {
        // Names are read from the copy written from now on.
        if (&type == &kItemRecord) {
            m_program.setProItemMsgFile(
                layered ? *places.proItemMsgSaveFile
                        : textFileToRead(m_program.paths().proItemMsgFile, std::string()));
            m_program.readTextLines();
        } else if (messagesFile) {
            m_program.setMessageFile(type, *messagesFile);
        }
        auto namer = std::make_unique<FieldNamer>(m_program.paths());
        m_table->setNamer(*namer);
        m_namer = std::move(namer);
    }
    m_table->markSaved(saved, savedFiles);
    m_windows.open.requestListing();
    // `saved.end()` covers both no linked record and one whose write failed; in either case the
    // document must not be marked as saved.
    const auto linkedSaved = linked ? std::find(saved.begin(), saved.end(), *linked) : saved.end();
    if (linkedSaved != saved.end()) {
        // One document: what the table wrote of it is the main window's saved state too.
        const TableRecord& record = m_table->records()[*linked];
        if (document.isItem())
            m_program.recordSavedTexts(record.name, record.description, std::nullopt);
        // The position in `saved` is also the position in `savedFiles`, which gives the path the
        // record was written to.
        document.saved(savedFiles[static_cast<std::size_t>(linkedSaved - saved.begin())],
                       record.bytes);
    } else if (document.isOpen() && !document.isModified() &&
               std::find(savedFiles.begin(), savedFiles.end(), document.path()) !=
                   savedFiles.end()) {
        // A record the main window shows without its row linked (its display
        // failed): shown as written.
        m_program.reopenItem();
        m_windows.main.showOpenedItem();
    }
    updateCaption();
    // Thrown after all the bookkeeping above, so the records that did get written no longer count
    // as changed when the user sees the error.
    if (first)
        std::rethrow_exception(first);
}

// Lets the user tick the fields to show, then stores the choice for the type and applies it.
// Cancel leaves both as they were.
void TtableWindow::columnsButtonClick() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Columns"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("columnList"));
    std::vector<const FieldSpec*> fields;
    for (const FieldSpec& field : m_table->recordType().fields) {
        if (field.naming == FieldNaming::ItemName)
            continue;
        // `fields` gets an entry exactly when the list does, so list row i is fields[i] when the
        // ticks are read back. The field skipped above is missing from both.
        fields.push_back(&field);
        auto* entry = new QListWidgetItem(
            QString::fromLatin1(field.name.data(), static_cast<qsizetype>(field.name.size())),
            list);
        entry->setToolTip(QString::fromLatin1(field.meaning.data(),
                                              static_cast<qsizetype>(field.meaning.size())));
        const auto& shown = m_table->columns();
        // Compares addresses: shown columns point to the same FieldSpec objects this loop walks
        // over.
        const bool on = std::any_of(shown.begin(), shown.end(),
                                    [&](const TableColumn& c) { return c.field == &field; });
        entry->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<TableColumn> columns{
        {TableColumn::What::File}, {TableColumn::What::Id}, {TableColumn::What::Name}};
    // The columns come out in the order of the type's fields, whatever order they were shown in
    // before.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            columns.push_back({TableColumn::What::Field, fields[static_cast<std::size_t>(i)]});
    storeColumns(columns);
    m_table->setColumns(std::move(columns));
    recordTable->resizeColumnsToContents();
}

// Shows the fields of two records side by side in a dialog that only displays. Selected cells
// count by record, so several cells in the same two rows are fine. The selection's order decides
// which record is on the left.
void TtableWindow::compareButtonClick() {
    const std::vector<std::size_t> records = selectedRecords();
    if (records.size() != 2)
        throw Error("Select the two rows to compare");
    const TableRecord& a = m_table->records()[records[0]];
    const TableRecord& b = m_table->records()[records[1]];
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("compareWindow"));
    dialog.setWindowTitle(
        QStringLiteral("Compare %1 and %2").arg(pathToUi(a.fileName()), pathToUi(b.fileName())));
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new QTableWidget(0, 3, &dialog);
    grid->setObjectName(QStringLiteral("compareTable"));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), pathToUi(a.fileName()), pathToUi(b.fileName())});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const FieldSpec& field : m_table->recordType().fields) {
        const TableColumn column{TableColumn::What::Field, &field};
        const QString left = m_table->shown(a, column);
        const QString right = m_table->shown(b, column);
        // A field that shows nothing for either record gets no row; one that shows something for
        // just one of them does, and is marked as a difference.
        if (left.isEmpty() && right.isEmpty())
            continue;
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(column.title()));
        grid->setItem(row, 1, new QTableWidgetItem(left));
        grid->setItem(row, 2, new QTableWidgetItem(right));
        // The shown texts are compared, not the raw values. Besides the colour, the flag under
        // UserRole lets code find the differing cells without looking at their background.
        if (left != right)
            for (int c = 0; c < 3; ++c) {
                grid->item(row, c)->setBackground(QColor(255, 236, 160));
                grid->item(row, c)->setData(Qt::UserRole, true); // differs
            }
    }
    grid->resizeColumnsToContents();
    layout->addWidget(grid);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    dialog.resize(560, 600);
    dialog.exec();
}

// Opens the current row's record in the main window, or just brings that window forward when the
// record is already the linked one. Opening it again would ask about its changes and reload it for
// nothing.
void TtableWindow::openCurrentRow() {
    const QModelIndex current = recordTable->currentIndex();
    if (!current.isValid())
        return;
    const std::size_t r = m_table->recordAt(current.row());
    TmainWindow& main = m_windows.main;
    // Its unsaved changes of the table's go with it: the main window shows
    // them as a step of its own (RecordTable::linkOpenRecord).
    if (m_table->linkedRecord() != r) {
        if (!main.maybeSaveChanges())
            return;
        const TableRecord& record = m_table->records()[r];
        // The path inside the game exists only with layers; without them an empty string is
        // passed, and the file's own path says it all.
        const std::string gamePath = m_program.layers().empty()
                                         ? std::string()
                                         : gamePathIn(pathFromUi(m_folder), record.fileName());
        m_program.openItem(record.path, gamePath);
        main.showOpenedItem();
    }
    main.raise();
    main.activateWindow();
}

// Links the record the main window has open to its row. The caption follows, since the link may
// change whether the table counts as modified.
void TtableWindow::recordShown() {
    m_table->linkOpenRecord();
    updateCaption();
}

// Takes over a record that was saved outside the table. Both paths are compared because a record
// read from one layer may have been saved to another. The row is filled from the file itself, and
// a path that no row has changes nothing but the caption.
void TtableWindow::recordSaved(const std::string& path) {
    const RecordType& type = m_table->recordType();
    for (std::size_t r = 0; r < m_table->records().size(); ++r) {
        const TableRecord& record = m_table->records()[r];
        if (record.path != path && record.saveFile != path)
            continue;
        std::string bytes = readItemFile(path);
        // The file may hold another type by now, which this table can't show; the row is then left
        // as it was.
        if (findRecordType(bytes) != &type)
            continue;
        // The ID is taken before `bytes` is moved into reloadRecord. forget() comes before the two
        // lookups, so that they do not answer with texts read before the save.
        const std::int32_t textId = type.textId(bytes).value_or(-1);
        m_namer->forget();
        m_table->reloadRecord(r, std::move(bytes), m_namer->recordName(type, textId),
                              m_namer->recordDescription(type, textId));
    }
    updateCaption();
}

// True means the caller may go on: nothing was modified, or the user chose to save or to discard.
// Discard does not touch the table here; showFolder replaces the records afterwards. An exception
// from saveButtonClick passes through to the caller.
bool TtableWindow::maybeSaveChanges() {
    if (!m_table->isModified())
        return true;
    return saveOrDiscard(this, QStringLiteral("the table"), [this] { saveButtonClick(); });
}

void TtableWindow::closeEvent(QCloseEvent* event) {
    // Starts as false so that a save that throws inside guard keeps the window open with its
    // unsaved changes.
    bool goOn = false;
    guard([&] { goOn = maybeSaveChanges(); });
    if (goOn)
        event->accept();
    else
        event->ignore();
}

bool TtableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != recordTable || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // While a cell is edited its editor has the keys: Enter here opens the record.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Returning true ends the key press here, so the view does not act on Enter as well. Other
        // keys, and events of other widgets, go on as usual.
        guard([this] { openCurrentRow(); });
        return true;
    }
    return false;
}

} // namespace pw::ui
