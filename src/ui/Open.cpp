#include "ui/Open.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/VirtualFs.h"
#include "item/FolderListing.h"
#include "item/ItemsList.h"
#include "item/LayeredListing.h"
#include "item/RecordType.h"
#include "item/SaveLocation.h"
#include "settings/RecentItems.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FolderChooser.h"
#include "ui/Look.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <exception>
#include <set>

namespace pw::ui {
namespace {

constexpr int kLineHeight = 13;
constexpr int kFilterRow = 26; // the filter field's row above the list
// The progress bar is repainted at most this often during a listing: painting
// it for every entry would cost more than reading the entries.
constexpr qint64 kProgressRepaintMs = 40;
// Item files are named with eight digits and ".pro"; Open takes that many
// characters from the end of an entry.
constexpr qsizetype kFileNameLength = 12;
// An entry listed through the layers keeps its path inside the game here.
constexpr int kGamePathRole = Qt::UserRole + 1;

// A 13-pixel line, or the font's height when that is taller, so no entry is clipped.
class LineHeightDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(kLineHeight, option.fontMetrics.height()));
        return size;
    }
};

// The item's name is game text; the file name is a file system name.
QString entryToUi(const ListedItem& entry) {
    // Both read ASCII alike: a file name in ASCII converts with the name.
    if (std::all_of(entry.fileName.begin(), entry.fileName.end(),
                    [](char c) { return (c & 0x80) == 0; }))
        return toUi(entry.text);
    QString text =
        toUi(std::string_view(entry.text).substr(0, entry.text.size() - entry.fileName.size()));
    text += pathToUi(entry.fileName);
    return text;
}

// The last part of a record type's folder inside the game ("critters").
std::string_view folderNameOf(const RecordType& record) {
    return record.gameFolder.substr(record.gameFolder.find('/') + 1);
}

// The type whose files a folder holds, by its name; items for a folder of
// another name, as the game's own items folder may be named anything.
const RecordType& folderRecordType(const std::string& directory) {
    const RecordType* named = recordTypeOfFolder(directory);
    return named ? *named : kItemRecord;
}

// The folder of `record`'s files for `directory`: a kind's folder gives its
// sibling, a "proto" folder its child; any other folder on disk (the game's
// data folder) the one in proto/ below it, and inside the game the game's own
// proto/ folder. On disk each part is found ignoring ASCII case, as the
// game's data comes as PROTO/ITEMS as well.
std::string kindFolderFor(std::string directory, const RecordType& record, bool inGame) {
    const std::string separator = inGame ? "/" : kPathSeparator;
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\'))
        directory.pop_back();
    const auto cut = directory.find_last_of("/\\");
    const std::string last = cut == std::string::npos ? directory : directory.substr(cut + 1);
    std::vector<std::string> parts{std::string(folderNameOf(record))};
    std::string path = directory;
    if (recordTypeOfFolder(last))
        path = cut == std::string::npos ? std::string() : directory.substr(0, cut == 0 ? 1 : cut);
    else if (!equalIgnoringAsciiCase(last, "proto"))
        parts.insert(parts.begin(), "proto");
    if (inGame && parts.size() == 2)
        path.clear();
    for (const std::string& part : parts) {
        const bool root = !path.empty() && (path.back() == '/' || path.back() == '\\');
        path = path.empty() ? part : path + (root ? std::string() : separator) + part;
        if (!inGame)
            path = resolveFileName(path);
    }
    return path;
}

bool unlistedIn(const std::optional<std::set<std::string>>& listed, const std::string& fileName) {
    return listed && !listed->contains(lowerAscii(fileName));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 376 + kFilterRow, 75, 25);
    return button;
}

} // namespace

TopenWindow::TopenWindow(Program& program, ProgramWindows& windows, QWidget* parent)
    : QDialog(parent), m_program(program), m_windows(windows) {
    setObjectName(QStringLiteral("openWindow"));
    setWindowTitle(QStringLiteral("Open a Duskland item file"));
    // Taller than the listing alone by the filter row; it may grow, the list with it.
    setMinimumSize(368, 407 + kFilterRow);
    resize(minimumSize());
    applyLook(this);

    // Created in tab order, which is also the order of the focus chain.
    cancelButton = makeButton(this, "cancelButton", QStringLiteral("Cancel"), 6);

    itemList = new QListWidget(this);
    itemList->setObjectName(QStringLiteral("itemList"));
    itemList->setGeometry(6, 48 + kFilterRow, 356, 322);
    itemList->setSelectionMode(QAbstractItemView::SingleSelection);
    itemList->setUniformItemSizes(true);
    itemList->setItemDelegate(new LineHeightDelegate(itemList));
    itemList->setAccessibleName(QStringLiteral("Items"));

    auto* label = new QLabel(QStringLiteral("Directory:"), this);
    label->setGeometry(6, 6, 200, 14);
    dirField = makeField(this, "dirField", QStringLiteral("Directory:"), 0);
    dirField->setGeometry(6, 22, 327, 21);
    labelControl(label, dirField);

    filterLabel = new QLabel(QStringLiteral("Filter:"), this);
    filterLabel->setGeometry(6, 48, 40, 21);
    filterField = makeField(this, "filterField", QStringLiteral("Filter:"), 0);
    filterField->setGeometry(48, 48, 314, 21);
    filterField->setPlaceholderText(QStringLiteral("Part of a name or file name"));
    filterField->setClearButtonEnabled(true);

    recentList = makeList(this, "recentList", QStringLiteral("Recent items:"));
    recentList->setPlaceholderText(QStringLiteral("Recent items"));
    recentList->setAccessibleName(QStringLiteral("Recent items"));
    setHint(recentList, QStringLiteral("The items last opened; pick one to open it"));
    labelControl(filterLabel, filterField);
    // The clear button is the field's own, an icon without a text.
    for (auto* clear : filterField->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Clear the filter"));

    missingLabel = new QLabel(itemList);
    missingLabel->setObjectName(QStringLiteral("missingLabel"));
    missingLabel->setGeometry(8, 8, 336, 100);
    missingLabel->setWordWrap(true);
    missingLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    missingLabel->hide();

    refreshButton = makeButton(this, "refreshButton", QStringLiteral("Refresh"), 144);
    openButton = makeButton(this, "openButton", QStringLiteral("Open"), 288);
    openButton->setDefault(true);

    // Like a speed button, it never takes the focus, so clicking it does not
    // count as leaving the directory field.
    browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browseButton->setGeometry(339, 22, 23, 22);
    browseButton->setFocusPolicy(Qt::NoFocus);
    browseButton->setAccessibleName(QStringLiteral("Browse for the item folder"));

    // Each kind's folder a pick away: creatures, scenery, ... beside the items.
    QStringList kinds;
    for (const RecordType* record : recordTypes()) {
        QString name = QString::fromLatin1(folderNameOf(*record));
        name[0] = name[0].toUpper();
        kinds.append(name);
    }
    kindList = makeList(this, "kindList", QStringLiteral("Kind:"), kinds);
    kindList->setPlaceholderText(QStringLiteral("Kind"));
    kindList->setAccessibleName(QStringLiteral("Kind of prototype"));
    setHint(kindList,
            QStringLiteral("Lists the folder of this kind of prototype beside or below "
                           "the directory: items, critters, scenery, walls, tiles, misc"));

    loadingLabel = new QLabel(QStringLiteral("Reading item files in directory..."), this);
    loadingLabel->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel->setGeometry(8, 374 + kFilterRow, 300, 14);
    loadingLabel->hide();
    loadingLabel->lower(); // behind the row of buttons

    progBar = new QProgressBar(this);
    progBar->setObjectName(QStringLiteral("progBar"));
    progBar->setGeometry(6, 389 + kFilterRow, 357, 16);
    progBar->setRange(0, 0);
    progBar->setValue(0);
    progBar->setTextVisible(false);
    progBar->hide();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(1);
    Timer->setSingleShot(true);

    setTabOrder(cancelButton, filterField);
    setTabOrder(filterField, recentList);
    setTabOrder(recentList, itemList);
    setTabOrder(itemList, dirField);
    setTabOrder(dirField, kindList);
    setTabOrder(kindList, refreshButton);
    setTabOrder(refreshButton, openButton);

    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(openButton, &QPushButton::clicked, this, [this] {
        // Once a read was tried the window closes with the OK result, also
        // when it failed; with nothing selected, or the question about unsaved
        // changes cancelled, it stays open and nothing changes.
        m_readTried = false;
        guard([&] { openButtonClick(); });
        if (m_readTried)
            accept();
    });
    connect(refreshButton, &QPushButton::clicked, this, [this] { guard([&] { _refreshList(); }); });
    connect(browseButton, &QToolButton::clicked, this,
            [this] { guard([&] { browseButtonClick(); }); });
    connect(dirField, &QLineEdit::textChanged, this, [this] {
        showFolderKind();
        guard([&] { _readList(); });
    });
    connect(kindList, &QComboBox::activated, this,
            [this](int index) { guard([&] { kindListChange(index); }); });
    connect(filterField, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(recentList, &QComboBox::activated, this, [this](int index) { openRecent(index); });
    connect(itemList, &QListWidget::itemDoubleClicked, openButton, &QPushButton::click);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    dirField->installEventFilter(this);
    filterField->installEventFilter(this);
    layOut();
}

void TopenWindow::layOut() {
    const int w = width();
    const int h = height();
    const int buttonTop = h - 31;
    constexpr int kindWidth = 80;
    dirField->setGeometry(6, 22, w - 47 - kindWidth, 21);
    kindList->setGeometry(w - 35 - kindWidth, 22, kindWidth, 21);
    browseButton->setGeometry(w - 29, 22, 23, 22);
    const int recentWidth = std::min(150, (w - 60) / 3);
    filterLabel->setGeometry(6, 48, 40, 21);
    filterField->setGeometry(48, 48, w - 60 - recentWidth, 21);
    recentList->setGeometry(w - 6 - recentWidth, 48, recentWidth, 21);
    itemList->setGeometry(6, 48 + kFilterRow, w - 12, buttonTop - 6 - (48 + kFilterRow));
    missingLabel->setGeometry(8, 8, itemList->width() - 20, 100);
    cancelButton->move(6, buttonTop);
    refreshButton->move((w - 75) / 2 - 2, buttonTop);
    openButton->move(w - 80, buttonTop);
    loadingLabel->setGeometry(8, buttonTop - 2, w - 68, 14);
    progBar->setGeometry(6, buttonTop + 13, w - 11, 16);
}

void TopenWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void TopenWindow::fillRecentList() {
    recentList->clear();
    for (const RecentItem& recent : readRecentItems(m_program.registry())) {
        const QString path = pathToUi(recent.path);
        recentList->addItem(QFileInfo(path).fileName(), path);
        recentList->setItemData(recentList->count() - 1,
                                QStringList{path, pathToUi(recent.gamePath)}, Qt::UserRole + 1);
        recentList->setItemData(recentList->count() - 1, path, Qt::ToolTipRole);
    }
    recentList->setCurrentIndex(-1);
    recentList->setEnabled(recentList->count() > 0);
}

void TopenWindow::openRecent(int index) {
    const QStringList paths = recentList->itemData(index, Qt::UserRole + 1).toStringList();
    recentList->setCurrentIndex(-1);
    if (paths.size() != 2)
        return;
    m_readTried = false;
    guard([&] {
        if (!m_windows.main.maybeSaveChanges())
            return;
        m_readTried = true;
        m_program.openItem(pathFromUi(paths[0]), pathFromUi(paths[1]));
    });
    if (m_readTried)
        accept();
}

void TopenWindow::setListing(bool listing) {
    cancelButton->setVisible(!listing);
    refreshButton->setVisible(!listing);
    openButton->setVisible(!listing);
    progBar->setVisible(listing);
    loadingLabel->setVisible(listing);
}

void TopenWindow::_readList() {
    if (listAgain != 1)
        return;
    itemList->clear();
    progBar->setMaximum(0);
    progBar->setValue(0);
    setListing(true);
    Timer->start();
}

void TopenWindow::TimerTimer() {
    Timer->stop();
    if (isVisible())
        repaint(); // the label and the bar are seen before the listing blocks the window

    std::vector<ShownEntry> shown;
    QString listName = QString::fromLatin1(kItemRecord.listFile);
    bool missing = false;
    std::exception_ptr failure;
    try {
        const std::string directory = pathFromUi(dirField->text());
        const GameLayers& layers = m_program.layers();
        const bool fileNamesOnly = m_windows.config.fileNamesOnly();
        ListingOptions options;
        options.fileNamesOnly = fileNamesOnly;
        if (!fileNamesOnly) {
            // Each file is named from its own type's message file, by its byte 0.
            options.proItemMsgFile = m_program.paths().proItemMsgFile;
            for (const RecordType* record : recordTypes())
                if (record != &kItemRecord)
                    options.otherMessageFiles.emplace(record->typeCode,
                                                      m_program.paths().*record->messagePath);
        }
        // The game loads the files its folder's list names: items.lst,
        // critters.lst, ... by the folder's kind.
        const RecordType& folderType = folderRecordType(directory);
        listName = QString::fromLatin1(folderType.listFile);
        // The first file that cannot be read ends the listing, as any failure
        // of a handler does; the entries listed before it stay.
        std::optional<std::string> unreadable;
        options.onError = [&](const std::string&, const Error& e) {
            unreadable = errorText(e);
            return false;
        };
        QElapsedTimer sincePaint;
        sincePaint.start();
        options.onProgress = [&](std::size_t done, std::size_t files) {
            progBar->setMaximum(static_cast<int>(std::min<std::size_t>(files, INT_MAX)));
            if (sincePaint.elapsed() >= kProgressRepaintMs) {
                progBar->setValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
                sincePaint.restart();
            }
        };
        std::vector<ListedItem> listed;
        ListedNames names;
        if (!layers.empty()) {
            auto files = layeredItemFiles(layers, directory);
            missing = !files;
            if (files) {
                const std::string listPath = (directory.empty() ? std::string() : directory + "/") +
                                             std::string(folderType.listFile);
                if (const auto list = layers.find(listPath))
                    names = listedItemNames(list->path);
                listed = listLayeredFiles(std::move(*files), options);
            }
        } else if (auto archive = findArchive(directory)) {
            missing = pathKind(directory) != PathKind::Folder;
            // The archive's prototypes with the loose copies beside it that
            // override them; those copies belong to its kind's folder alone
            // (proto/items, proto/critters, ...), and only while that folder
            // is there.
            const bool itemsFolder =
                !missing &&
                Archive::keyOf(archive->inner) == std::optional<std::string>(folderType.gameFolder);
            const std::optional<std::string> looseFolder =
                itemsFolder ? std::optional(archivedItemsSaveFolder(*archive, std::string()))
                            : std::nullopt;
            // The loose list wins over the archive's, as its items do.
            std::optional<std::string> list =
                looseFolder ? listIn(*looseFolder, folderType.listFile) : std::nullopt;
            if (!list && !missing)
                list = listIn(directory, folderType.listFile);
            if (list)
                names = listedItemNames(*list);
            listed = listMergedFolder(looseFolder, directory, options);
        } else {
            missing = pathKind(directory) != PathKind::Folder;
            if (!missing) {
                if (const auto list = listIn(directory, folderType.listFile))
                    names = listedItemNames(*list);
                listed = listFolder(directory, options);
            }
        }
        progBar->setValue(static_cast<int>(std::min<std::size_t>(listed.size(), INT_MAX)));
        // Entries through the layers or an archive are opened from their own paths.
        const bool withPaths = !layers.empty() || findArchive(directory).has_value();
        shown.reserve(listed.size());
        for (const ListedItem& item : listed)
            shown.push_back(shownEntry(item, directory, withPaths, names));
        if (unreadable)
            throw Error(*unreadable);
    } catch (const std::exception&) {
        failure = std::current_exception(); // the entries listed before it stay
    }

    QStringList texts;
    texts.reserve(static_cast<qsizetype>(shown.size()));
    for (const auto& entry : shown)
        texts.append(entry.text);
    itemList->addItems(texts);
    markSources(shown, listName);
    // New entries are shown; without a filter none is to be hidden.
    if (!filterField->text().isEmpty())
        applyFilter();
    // An empty list would not say why: a folder that is not there says so.
    missingLabel->setText(
        (m_program.layers().empty()
             ? QStringLiteral("The folder \"%1\" does not exist. Choose the game's item folder "
                              "with the button beside the field.")
             : QStringLiteral("No layer of the game has the folder \"%1\". Type a folder "
                              "inside the game, such as proto/items, or pick a kind."))
            .arg(dirField->text()));
    missingLabel->setVisible(missing);
    setListing(false);
    listAgain = 0;
    m_listedDirectory = dirField->text();
    selectShownItem();
    if (failure)
        guard([&] { std::rethrow_exception(failure); });
}

TopenWindow::ShownEntry TopenWindow::shownEntry(const ListedItem& item, const std::string& folder,
                                                bool withPath, const ListedNames& names) const {
    ShownEntry entry{entryToUi(item), {}, item.archived, {}, {}, unlistedIn(names, item.fileName)};
    if (!withPath)
        return entry; // a plain folder's entry is opened from the directory field
    entry.path = pathToUi(item.path);
    const GameLayers& layers = m_program.layers();
    if (layers.empty())
        return entry;
    auto layerText = [&](std::size_t layer) { return pathToUi(layers.layers()[layer].path); };
    entry.toolTip = (item.archived ? QStringLiteral("From the archive %1 (read-only)")
                                   : QStringLiteral("From the folder %1"))
                        .arg(layerText(item.layer));
    for (std::size_t hidden : item.hidden)
        entry.toolTip += QStringLiteral("\nHides the copy in %1").arg(layerText(hidden));
    entry.gamePath = pathToUi(folder.empty() ? item.fileName : folder + "/" + item.fileName);
    return entry;
}

void TopenWindow::markSources(const std::vector<ShownEntry>& shown, const QString& listName) {
    for (int row = 0; row < itemList->count(); ++row) {
        const ShownEntry& entry = shown[static_cast<std::size_t>(row)];
        if (entry.path.isEmpty() && !entry.unlisted)
            continue; // a plain folder's entry as listed: nothing to mark
        QListWidgetItem* item = itemList->item(row);
        if (entry.archived || entry.unlisted) {
            QFont font = item->font();
            font.setItalic(entry.archived);
            font.setStrikeOut(entry.unlisted);
            item->setFont(font);
        }
        // A plain folder's entries are opened from the directory field, as listed.
        QString tip;
        if (!entry.path.isEmpty()) {
            item->setData(Qt::UserRole, entry.path);
            item->setData(kGamePathRole, entry.gamePath);
            if (!entry.toolTip.isEmpty())
                tip = entry.toolTip;
            else if (entry.archived)
                tip = QStringLiteral("In the archive (read-only): %1").arg(entry.path);
            else
                tip = QStringLiteral("Loose file, read before the archive's copy: %1")
                          .arg(entry.path);
        }
        if (entry.unlisted) {
            if (!tip.isEmpty())
                tip += QLatin1Char('\n');
            tip += QStringLiteral("Not in %1: the game will not load it").arg(listName);
        }
        if (!tip.isEmpty())
            setHint(item, tip);
    }
}

void TopenWindow::_refreshList() {
    listAgain = 1;
    _readList();
}

void TopenWindow::dirFieldExit() {
    // Tabbing through the window must not list the same folder again and drop
    // the selection: only a folder typed anew is listed.
    if (dirField->text() == m_listedDirectory && listAgain != 1)
        return;
    listAgain = 1;
    _readList();
}

void TopenWindow::browseButtonClick() {
    listAgain = 1; // whatever the dialog's outcome
    auto chosen = chooseFolder(this, QStringLiteral("Select a Duskland/Duskland2 item folder"),
                               dirField->text());
    if (chosen)
        setFieldText(dirField, *chosen); // lists through the change event when the text changes
}

void TopenWindow::kindListChange(int index) {
    // The entries are the types in their order, by type code.
    if (index < 0 || static_cast<std::size_t>(index) >= recordTypes().size())
        return;
    const auto code = static_cast<std::size_t>(index);
    const bool inGame = !m_program.layers().empty();
    const QString folder =
        pathToUi(kindFolderFor(pathFromUi(dirField->text()), *recordTypes()[code], inGame));
    showFolderKind(); // the folder's own kind until the field says otherwise
    if (folder == dirField->text())
        return;
    listAgain = 1; // as a folder chosen by Browse
    setFieldText(dirField, folder);
}

void TopenWindow::showFolderKind() {
    const RecordType* record = recordTypeOfFolder(pathFromUi(dirField->text()));
    kindList->setCurrentIndex(record ? record->typeCode : -1);
}

void TopenWindow::applyFilter() {
    // Hiding rows one by one repaints nothing until the end.
    const QString part = filterField->text();
    itemList->setUpdatesEnabled(false);
    for (int row = 0; row < itemList->count(); ++row) {
        QListWidgetItem* entry = itemList->item(row);
        bool hide = !part.isEmpty() && !entry->text().contains(part, Qt::CaseInsensitive);
        entry->setHidden(hide);
        if (hide)
            entry->setSelected(false);
    }
    itemList->setUpdatesEnabled(true);
}

QListWidgetItem* TopenWindow::chosenEntry() const {
    const auto selected = itemList->selectedItems();
    if (!selected.isEmpty())
        return selected.first();
    // With nothing selected, the first entry a filter leaves is the choice:
    // type part of a name, press Enter.
    if (filterField->text().isEmpty())
        return nullptr;
    for (int row = 0; row < itemList->count(); ++row)
        if (!itemList->item(row)->isHidden())
            return itemList->item(row);
    return nullptr;
}

void TopenWindow::selectShownItem() {
    const std::string& shown = m_program.document().path();
    if (shown.empty())
        return;
    const QString path = pathToUi(shown);
    const QString fileName = QFileInfo(path).fileName();
    for (int row = 0; row < itemList->count(); ++row) {
        QListWidgetItem* entry = itemList->item(row);
        const QString listed = entry->data(Qt::UserRole).toString();
        const bool match =
            listed.isEmpty()
                ? entry->text().endsWith(fileName, Qt::CaseInsensitive) &&
                      QFileInfo(path).dir() == QFileInfo(QDir(dirField->text()), fileName).dir()
                : listed == path;
        if (match && !entry->isHidden()) {
            itemList->setCurrentItem(entry);
            itemList->scrollToItem(entry, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

void TopenWindow::stepSelection(int step) {
    int row = itemList->currentRow();
    if (!itemList->currentItem() || !itemList->currentItem()->isSelected())
        row = step > 0 ? -1 : itemList->count();
    for (int next = row + step; next >= 0 && next < itemList->count(); next += step) {
        if (!itemList->item(next)->isHidden()) {
            itemList->setCurrentRow(next);
            itemList->scrollToItem(itemList->item(next));
            return;
        }
    }
}

void TopenWindow::openButtonClick() {
    QListWidgetItem* chosen = chosenEntry();
    if (!chosen)
        throw Error("No item is selected. Pick an item in the list, then press Open");
    if (!m_windows.main.maybeSaveChanges())
        return;
    QString text = chosen->text();
    QString fileName = text.size() <= kFileNameLength ? text : text.right(kFileNameLength);
    // An archive's listing holds each entry's own path (loose or archived);
    // otherwise the field's text now, which need not be the directory listed.
    const QString listedPath = chosen->data(Qt::UserRole).toString();
    std::string path = listedPath.isEmpty()
                           ? joinPath(pathFromUi(dirField->text()), pathFromUi(fileName))
                           : pathFromUi(listedPath);
    m_readTried = true;
    m_program.openItem(path, pathFromUi(chosen->data(kGamePathRole).toString()));
}

QString TopenWindow::directory() const {
    return dirField->text();
}

void TopenWindow::setDirectory(const QString& folder) {
    // Set, not typed: whether it lists is up to the caller (requestListing).
    const QSignalBlocker quiet(dirField);
    dirField->setText(folder);
    showFolderKind();
}

void TopenWindow::_writeRegistry() {
    writeOpenDirectory(m_program.registry(), pathFromUi(dirField->text()));
}

void TopenWindow::done(int result) {
    // One store, one message when it fails: the folder, then the window's size and place.
    guard([&] {
        _writeRegistry();
        writeOpenWindowGeometry(m_program.registry(), saveGeometry().toBase64().toStdString());
    });
    QDialog::done(result);
}

void TopenWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_geometryRestored) {
        m_geometryRestored = true;
        guard([&] {
            const std::string saved = readOpenWindowGeometry(m_program.registry());
            if (!saved.empty())
                restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
        });
    }
    guard([&] { fillRecentList(); });
    // Typing picks an item: the window opens with the keyboard in the filter.
    filterField->setFocus(Qt::OtherFocusReason);
    if (listAgain == 1)
        guard([&] { _readList(); });
    else
        selectShownItem();
}

bool TopenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filterField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            stepSelection(key == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    if (watched == dirField && event->type() == QEvent::FocusOut) {
        // Another window or a popup taking the focus (the window closing, an
        // error box) does not leave the field within this window.
        auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guard([&] { dirFieldExit(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pw::ui
