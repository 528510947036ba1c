/*
 * Lets the user edit eight folder rows and an ordered stack of game layers, and stores them when
 * Done is pressed. Until then the edits live in the row fields, m_layers and m_itemsFolder, and
 * the visible layer list is redrawn from m_layers after each change to it. Done settles unsaved
 * item changes first, then stores and reloads through _writeDirectories(), and only then closes
 * through done(), which hands a newly found items folder to the open window. Cancelling also ends
 * in done(), which puts the program's own layers back. Work behind the buttons that can throw
 * Error runs inside guard().
 */
#include "ui/Config.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "item/RecordType.h"
#include "settings/GameFolder.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FileChooser.h"
#include "ui/FolderChooser.h"
#include "ui/Look.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pw::ui {
namespace {

// The last row's button ends at 286 + 22 = 308 and the list's label takes 309 to 323, so moving a
// row down means moving this too.
constexpr int kLayersTop = 324;   // the Layers list, below the eight rows
constexpr int kLayersHeight = 82; // five layers in view
// 324 + 82 + 6 = 412, which makes kExtraRows 412 + 30 - 312 = 130: the window is then 510 high,
// the pages 474, and Cancel and Done sit at 481.
constexpr int kButtonRowTop = kLayersTop + kLayersHeight + 6;
// Taller than the eight rows alone by the Layers list and its row of buttons.
constexpr int kExtraRows = kButtonRowTop + 30 - 312;

// One folder row of the Directories page. The field and button strings become Qt object names,
// browse is the slot its button calls, and row is the key under which the field is kept in
// dirFields, so it must be unique in the table.
struct DirRow {
    int top;
    const char* field;
    const char* label;
    const char* button;
    void (TconfigWindow::*browse)();
    SettingRow row;
};

// Page order, top to bottom.
const DirRow kDirRows[] = {
    {16, "proItemDirField", "pro_item.msg:", "proItemBrowse", &TconfigWindow::_browseProItem,
     SettingRow::ProItemDir},
    {54, "proCritDirField", "pro_crit.msg:", "proCritButton", &TconfigWindow::_browseProCrit,
     SettingRow::ProCritDir},
    {94, "proMiscDirField", "pro_misc.msg:", "proMiscButton", &TconfigWindow::_browseProMisc,
     SettingRow::ProMiscDir},
    {132, "protoMsgDirField", "proto.msg:", "protoMsgBrowse", &TconfigWindow::_browseProtoMsg,
     SettingRow::ProtoMsgDir},
    {170, "statMsgDirField", "stat.msg:", "statMsgButton", &TconfigWindow::_browseStatMsg,
     SettingRow::StatMsgDir},
    {210, "itemsLstDirField", "items.lst:", "itemLstBrowse", &TconfigWindow::_browseItemsLst,
     SettingRow::ItemsLstDir},
    {248, "invenLstDirField", "inven.lst:", "SpeedButton1", &TconfigWindow::_browseInvLst,
     SettingRow::InvenLstDir},
    {286, "critLstDirField", "critters.lst:", "SpeedButton2", &TconfigWindow::_browseCritLst,
     SettingRow::CritLstDir},
};

// Keyboard order differs from page order: stat.msg comes last.
const SettingRow kKeyboardOrder[] = {
    SettingRow::ProItemDir,  SettingRow::ProCritDir,  SettingRow::ProMiscDir,
    SettingRow::ProtoMsgDir, SettingRow::ItemsLstDir, SettingRow::InvenLstDir,
    SettingRow::CritLstDir,  SettingRow::StatMsgDir,
};

} // namespace

// Builds both pages at fixed coordinates. Only the widgets are made here: the folders and layers
// are put in afterwards through setDirectory() and setLayers().
TconfigWindow::TconfigWindow(Program& program, ProgramWindows& windows, QWidget* parent)
    : QDialog(parent), m_program(program), m_windows(windows) {
    setObjectName(QStringLiteral("configWindow"));
    setWindowTitle(QStringLiteral("Configuration"));
    setFixedSize(484, 380 + kExtraRows);
    applyLook(this);

    configPages = new QTabWidget(this);
    configPages->setObjectName(QStringLiteral("configPages"));
    configPages->setGeometry(0, 0, 484, 344 + kExtraRows);
    configPages->setAccessibleName(QStringLiteral("Configuration pages"));
    // Keeps the tab bar out of the Tab key's path, which then runs through the controls of the
    // page in view.
    configPages->tabBar()->setFocusPolicy(Qt::NoFocus);

    // Made without a parent because addTab() below hands the page to the tab widget, which then
    // owns it and all it holds.
    auto* settingsPage = new QWidget;
    settingsPage->setObjectName(QStringLiteral("settingsPage"));
    auto* group = new QGroupBox(QStringLiteral("[ File opening / listing ]"), settingsPage);
    auto* groupLayout = new QVBoxLayout(group);
    m_fileNamesOnly = new QCheckBox(QStringLiteral("List only filenames"), group);
    m_fileNamesOnly->setObjectName(QStringLiteral("fileNamesOnly"));
    setHint(m_fileNamesOnly, QStringLiteral("If checked, PWR will only list filenames in open "
                                            "dialog. Use this to speed up file listing (a lot)"));
    groupLayout->addWidget(m_fileNamesOnly);
    // Tall enough for the caption and the box in whatever font is installed.
    group->setGeometry(4, 4, 300, std::max(44, group->sizeHint().height()));
    configPages->addTab(settingsPage, QStringLiteral("Preferences"));

    auto* dirPage = new QWidget;
    dirPage->setObjectName(QStringLiteral("dirPage"));
    std::map<SettingRow, QToolButton*> buttons;
    for (const auto& r : kDirRows) {
        auto* label = new QLabel(QString::fromLatin1(r.label), dirPage);
        // Each label is 14 high and starts 15 above its field, which leaves one pixel between
        // them: for the row at 54 it covers 39 to 52.
        label->setGeometry(2, r.top - 15, 300, 14);
        auto* field = makeField(dirPage, r.field, QString::fromLatin1(r.label), 0);
        field->setGeometry(2, r.top, 445, 21);
        labelControl(label, field);
        auto* button = new QToolButton(dirPage);
        button->setObjectName(QString::fromLatin1(r.button));
        // An icon alone says nothing to a screen reader.
        button->setAccessibleName(
            QStringLiteral("Browse for the %1 folder").arg(field->accessibleName()));
        button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        button->setGeometry(451, r.top, 23, 22);
        // Out of the keyboard order, so Tab goes from field to field without stopping at eight
        // browse buttons.
        button->setFocusPolicy(Qt::NoFocus);
        // Connected without guard(), unlike the layer buttons below, because each of these slots
        // goes through browseInto(), which has its own.
        connect(button, &QToolButton::clicked, this, r.browse);
        dirFields[r.row] = field;
    }
    // Links each field to the one before it, so eight entries make seven links and the count
    // starts at 1. It needs every field to exist, hence a loop of its own after the rows are made.
    for (std::size_t i = 1; i < std::size(kKeyboardOrder); ++i)
        setTabOrder(dirFields[kKeyboardOrder[i - 1]], dirFields[kKeyboardOrder[i]]);

    auto* layersLabel = new QLabel(
        QStringLiteral("Layers (top first; the game takes each file from the first that has it):"),
        dirPage);
    layersLabel->setGeometry(2, kLayersTop - 15, 472, 14);
    layerList = new QListWidget(dirPage);
    layerList->setObjectName(QStringLiteral("layerList"));
    layerList->setGeometry(2, kLayersTop, 472, kLayersHeight);
    // The label's explanation is in the list's hint already.
    layerList->setAccessibleName(QStringLiteral("Layers"));
    labelControl(layersLabel, layerList);
    setHint(
        layerList,
        QStringLiteral(
            "With layers, the folders above are folders inside the game (text/english/game) and "
            "each file is read from the top layer that has it. Saves go to the top folder; "
            "archives "
            "(in italics) are never written"));
    // Continues the chain from the last field in keyboard order, stat.msg, to the layer list.
    setTabOrder(dirFields[kKeyboardOrder[std::size(kKeyboardOrder) - 1]], layerList);

    // Makes one button of the row under the layer list. Handlers take nothing and return void;
    // they may throw Error, which guard() takes care of at the click.
    auto addButton = [&](const char* name, const QString& caption, const QString& tip, int left,
                         int width, void (TconfigWindow::*handler)()) {
        auto* button = new QPushButton(caption, dirPage);
        button->setObjectName(QString::fromLatin1(name));
        setHint(button, tip);
        button->setGeometry(left, kButtonRowTop, width, 23);
        // Enter on a focused button presses that button, not Done.
        button->setAutoDefault(true);
        // The handler is captured by value: it is a parameter of addButton and would be gone by
        // the time of a click.
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guard([&] { (this->*handler)(); }); });
    };
    // The six buttons stand 6 pixels apart (2 + 105 + 6 = 113, and so on) and the last ends at 424
    // + 50 = 474, the right edge of the list above.
    addButton("gameFolderButton", QStringLiteral("Game folder..."),
              QStringLiteral("Fill the layers and every folder from the game's folder, or every "
                             "folder from its data folder or a mod folder laid out like it"),
              2, 105, &TconfigWindow::_fillFromGameFolder);
    addButton("addLayerFolderButton", QStringLiteral("Add folder..."),
              QStringLiteral("Put a loose folder on top of the layers"), 113, 85,
              &TconfigWindow::_addLayerFolder);
    addButton("addLayerArchiveButton", QStringLiteral("Add archive..."),
              QStringLiteral("Put a data archive (*.dat) on top of the layers"), 204, 90,
              &TconfigWindow::_addLayerArchive);
    addButton("removeLayerButton", QStringLiteral("Remove"),
              QStringLiteral("Take the selected layer out"), 300, 62, &TconfigWindow::_removeLayer);
    addButton("layerUpButton", QStringLiteral("Up"), QStringLiteral("Move the selected layer up"),
              368, 50, &TconfigWindow::_moveLayerUp);
    addButton("layerDownButton", QStringLiteral("Down"),
              QStringLiteral("Move the selected layer down"), 424, 50,
              &TconfigWindow::_moveLayerDown);
    configPages->addTab(dirPage, QStringLiteral("Directories"));

    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(6, 351 + kExtraRows, 75, 25);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* doneButton = new QPushButton(QStringLiteral("Done"), this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setGeometry(404, 351 + kExtraRows, 75, 25);
    doneButton->setDefault(true);
    // The window closes with the OK result even when Done failed.
    connect(doneButton, &QPushButton::clicked, this, [this] {
        // Done shows the item again: unsaved changes are asked about first,
        // and a cancelled question leaves this window open with nothing stored.
        bool goOn = false;
        // If the question itself fails, goOn stays false and the window stays open, just as after
        // a cancelled question.
        guard([&] { goOn = m_windows.main.maybeSaveChanges(); });
        if (!goOn)
            return;
        // What was discarded is not shown again as if it were saved.
        guard([&] { m_windows.main.revertUnsaved(); });
        // Comes before accept(), so that the rows and layers have been stored by the time done()
        // asks the open window for a new listing.
        _writeDirectories();
        accept();
    });
}

bool TconfigWindow::fileNamesOnly() const {
    return m_fileNamesOnly->isChecked();
}

void TconfigWindow::setFileNamesOnly(bool checked) {
    m_fileNamesOnly->setChecked(checked);
}

// The text as it stands in the field, whether stored yet or not, and with no check that the folder
// exists.
QString TconfigWindow::directory(SettingRow row) const {
    return dirField(row)->text();
}

void TconfigWindow::setDirectory(SettingRow row, const QString& folder) {
    dirField(row)->setText(folder);
}

// Replaces the layers being edited with a copy and leaves none selected; the program's own layers
// are not touched.
void TconfigWindow::setLayers(const GameLayers& layers) {
    m_layers = layers.layers();
    showLayers(-1);
}

// Redraws the whole list from m_layers and selects the given row, or none for -1. Row i always
// stands for m_layers[i]; removing and moving rely on that, so every change to m_layers must be
// followed by this call.
void TconfigWindow::showLayers(int selected) {
    layerList->clear();
    // Worked out from the edited layers, not the stored ones, so the mark follows each move. With
    // no layer to save to, the result is empty, equals no index, and no entry is marked.
    const auto saveLayer = GameLayers(m_layers).saveLayer();
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        QString text = pathToUi(m_layers[i].path);
        if (saveLayer == i)
            text += QStringLiteral(" (saves go here)");
        // Given the list as its parent, the entry appends itself and belongs to the list; clear()
        // above deletes the earlier ones.
        auto* entry = new QListWidgetItem(text, layerList);
        QFont font = entry->font();
        font.setItalic(m_layers[i].archive);
        font.setBold(saveLayer == i);
        entry->setFont(font);
        setHint(entry, m_layers[i].archive ? QStringLiteral("Archive, read-only")
                                           : QStringLiteral("Loose folder"));
    }
    layerList->setCurrentRow(selected);
}

// A new layer goes to the front, where it wins over all the others, and is selected so that Up,
// Down and Remove act on it at once.
void TconfigWindow::addLayer(GameLayer layer) {
    m_layers.insert(m_layers.begin(), std::move(layer));
    showLayers(0);
}

// The chooser starts at the top layer's path, or with an empty start when there are no layers. A
// cancelled choice changes nothing.
void TconfigWindow::_addLayerFolder() {
    const QString start = m_layers.empty() ? QString() : pathToUi(m_layers.front().path);
    if (auto chosen = chooseFolder(this, QStringLiteral("Select a folder of game files"), start))
        addLayer({pathFromUi(*chosen), false});
}

// The layer counts as an archive because of the button used, not the file's extension: the filter
// also offers all files.
void TconfigWindow::_addLayerArchive() {
    const QString start = m_layers.empty() ? QString() : pathToUi(m_layers.front().path);
    if (auto chosen = chooseFile(this, QStringLiteral("Select a game data archive"), start,
                                 QStringLiteral("Data archives (*.dat *.DAT);;All files (*)")))
        addLayer({pathFromUi(*chosen), true});
}

// Takes out only the entry in the edited stack; the folder or archive on disk is left alone.
void TconfigWindow::_removeLayer() {
    const int row = layerList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_layers.size()))
        throw Error("No layer is selected. Pick a layer in the list, then press Remove");
    m_layers.erase(m_layers.begin() + row);
    // Selects the layer that moved into the gap, or the new last one: removing row 2 of three
    // gives min(2, 1) = 1. Removing the only layer gives min(0, -1) = -1, no selection. The size
    // is cast first because an unsigned 0 - 1 would wrap round.
    showLayers(std::min(row, static_cast<int>(m_layers.size()) - 1));
}

void TconfigWindow::_moveLayerUp() {
    moveLayer(-1);
}

void TconfigWindow::_moveLayerDown() {
    moveLayer(1);
}

// Moves the selected layer by one place, -1 for up and 1 for down. The row is tested as well as
// the target: with nothing selected, row is -1 and Down would give a target of 0, which looks
// valid.
void TconfigWindow::moveLayer(int by) {
    const int row = layerList->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= static_cast<int>(m_layers.size()))
        return; // the top layer cannot go higher, nor the bottom one lower
    std::swap(m_layers[static_cast<std::size_t>(row)], m_layers[static_cast<std::size_t>(to)]);
    // The selection follows the layer, so pressing the button again moves the same one further.
    showLayers(to);
}

// This slot and the seven after it differ only in their row; they exist so that kDirRows can name
// a member function without arguments for each button.
void TconfigWindow::_browseProItem() {
    browseInto(dirField(SettingRow::ProItemDir));
}
void TconfigWindow::_browseProCrit() {
    browseInto(dirField(SettingRow::ProCritDir));
}
void TconfigWindow::_browseProMisc() {
    browseInto(dirField(SettingRow::ProMiscDir));
}
void TconfigWindow::_browseProtoMsg() {
    browseInto(dirField(SettingRow::ProtoMsgDir));
}
void TconfigWindow::_browseStatMsg() {
    browseInto(dirField(SettingRow::StatMsgDir));
}
void TconfigWindow::_browseItemsLst() {
    browseInto(dirField(SettingRow::ItemsLstDir));
}
void TconfigWindow::_browseInvLst() {
    browseInto(dirField(SettingRow::InvenLstDir));
}
void TconfigWindow::_browseCritLst() {
    browseInto(dirField(SettingRow::CritLstDir));
}

// Drops the result, since addButton takes handlers that return void; a partial find still reaches
// the user as the Error thrown.
void TconfigWindow::_fillFromGameFolder() {
    chooseGameFolder();
}

// Fills the window from one chosen folder and stores nothing. Returns false if the choice was
// cancelled and true if everything was found; if some files were not, it throws Error after
// filling in the rest.
bool TconfigWindow::chooseGameFolder() {
    auto chosen = chooseFolder(
        this, QStringLiteral("Select the game's folder, its data folder or a mod folder"),
        dirField(SettingRow::ProItemDir)->text());
    if (!chosen)
        return false;
    const std::string game = pathFromUi(*chosen);
    GameLayers layers = gameLayersOf(game);
    if (!layers.empty() && !layers.saveLayer()) {
        // A stock install has only archives: saves go to the data folder the
        // game reads first, made at the first save.
        std::vector<GameLayer> withData = layers.layers();
        withData.insert(withData.begin(), GameLayer{joinPath(game, "data"), false});
        layers = GameLayers(std::move(withData));
    }
    if (!layers.empty()) {
        // The rows become folders inside the layered game.
        setLayers(layers);
        // Rows and text files are paired by file name, so the order of the two tables does not
        // matter; a row with no match keeps its text.
        for (const auto& r : kDirRows) {
            for (const auto& file : kTextFiles)
                if (settingFileName(r.row) == file.fileName)
                    dirField(r.row)->setText(QString::fromLatin1(file.gameFolder));
        }
        // Held back until done(), because the open window must not change if the user cancels. The
        // length is passed along so that the text need not end in a null character.
        m_itemsFolder = QString::fromLatin1(kItemRecord.gameFolder.data(),
                                            static_cast<qsizetype>(kItemRecord.gameFolder.size()));
        return true;
    }
    // No layers were recognised, so the rows get the real folders of the files found, and m_layers
    // stays as it is.
    const GameFiles found = findGameFiles(game);
    for (const auto& [row, folder] : found.textFolders)
        dirField(row)->setText(pathToUi(folder));
    if (found.itemsFolder)
        m_itemsFolder = pathToUi(*found.itemsFolder);
    if (found.missing.empty())
        return true;
    // Joins the names with commas, the first without one. The folders that were found are already
    // in their rows when the Error is thrown.
    std::string names;
    for (SettingRow row : found.missing)
        names += (names.empty() ? "" : ", ") + settingFileName(row);
    throw Error("Not found in \"" + game + "\": " + names + ". Their folders are as they were");
}

// QDialog sends both accept() and reject() through here, so Done, Cancel and Escape all pass this
// point. On a cancel only the layers are put back here, not the texts of the rows.
void TconfigWindow::done(int result) {
    // The layers edited count only when Done stores them.
    if (result != QDialog::Accepted)
        setLayers(m_program.layers());
    // The items folder found with the others counts only when Done stores them.
    if (result == QDialog::Accepted && m_itemsFolder) {
        m_windows.open.setDirectory(*m_itemsFolder);
        m_windows.open.requestListing();
    }
    // Cleared on either result, so that a folder found in a cancelled session is not applied by a
    // later Done.
    m_itemsFolder.reset();
    QDialog::done(result);
}

// Stores the rows and layers, then brings the main window's lists up to date. An error skips
// whatever is left, but stays inside guard(), so the caller goes on to close the window.
void TconfigWindow::_writeDirectories() {
    guard([&] {
        TmainWindow& main = m_windows.main;
        WindowSettings controls(m_windows);
        // Every path derived below reads through the layers of the list, which
        // are stored after the rows.
        const GameLayers layers = this->layers();
        // Each reload follows the storing of the path it reads.
        m_program.storeSettings(controls, layers, [&](SettingRow row) {
            // Only rows whose file fills a list of the main window have a case; the three
            // pro_*.msg rows fall through to default.
            switch (row) {
            case SettingRow::ItemsLstDir:
                main.fillGroundArtList();
                break;
            case SettingRow::ProtoMsgDir:
                main.fillAmmoTypeList(); // a first configuration needs no restart
                break;
            case SettingRow::StatMsgDir:
                main.fillStatLists();
                break;
            case SettingRow::InvenLstDir:
                main.fillInvenArtList();
                break;
            case SettingRow::CritLstDir:
                main.fillLooksLists();
                break;
            default:
                break;
            }
        });
        // Runs once, after storeSettings() has returned, so it sees all the new rows and layers.
        // The open item is shown last, against lists that are already refilled.
        main.fillTextLines();
        if (m_program.document().isOpen())
            main.showOpenedItem();
    });
}

// Starts the chooser at the field's present text and writes the choice back to the field alone; a
// cancelled choice leaves the text as it was.
void TconfigWindow::browseInto(QLineEdit* field) {
    guard([&] {
        auto chosen = chooseFolder(this, QStringLiteral("Select a Duskland/Duskland2 item folder"),
                                   field->text());
        if (chosen)
            field->setText(*chosen);
    });
}

} // namespace pw::ui
