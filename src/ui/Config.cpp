#include "ui/Config.h"

#include "common/Error.h"
#include "settings/GameFolder.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FolderChooser.h"
#include "ui/Look.h"
#include "ui/Main.h"
#include "ui/Open.h"
#include "ui/Program.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pw::ui {
namespace {

constexpr int kGameFolderRow = 30;
constexpr int kArchiveSaveRow = 38; // "Save folder for archived items", below the eight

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

TconfigWindow::TconfigWindow(Program& program, QWidget* parent)
    : QDialog(parent), m_program(program) {
    setObjectName(QStringLiteral("configWindow"));
    setWindowTitle(QStringLiteral("Configuration"));
    // Taller than the eight rows alone by the save folder's row and the row of
    // the "Game folder..." button.
    constexpr int kExtraRows = kArchiveSaveRow + kGameFolderRow;
    setFixedSize(484, 380 + kExtraRows);
    applyLook(this);

    configPages = new QTabWidget(this);
    configPages->setObjectName(QStringLiteral("configPages"));
    configPages->setGeometry(0, 0, 484, 344 + kExtraRows);
    configPages->tabBar()->setFocusPolicy(Qt::NoFocus);

    auto* settingsPage = new QWidget;
    settingsPage->setObjectName(QStringLiteral("settingsPage"));
    auto* group = new QGroupBox(QStringLiteral("[ File opening / listing ]"), settingsPage);
    auto* groupLayout = new QVBoxLayout(group);
    m_fileNamesOnly = new QCheckBox(QStringLiteral("List only filenames"), group);
    m_fileNamesOnly->setObjectName(QStringLiteral("fileNamesOnly"));
    m_fileNamesOnly->setToolTip(
        QStringLiteral("If checked, PWR will only list filenames in open "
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
        label->setGeometry(2, r.top - 15, 300, 14);
        auto* field = makeField(dirPage, r.field, QString::fromLatin1(r.label), 0);
        field->setGeometry(2, r.top, 445, 21);
        auto* button = new QToolButton(dirPage);
        button->setObjectName(QString::fromLatin1(r.button));
        button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        button->setGeometry(451, r.top, 23, 22);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, r.browse);
        dirFields[r.row] = field;
    }
    for (std::size_t i = 1; i < std::size(kKeyboardOrder); ++i)
        setTabOrder(dirFields[kKeyboardOrder[i - 1]], dirFields[kKeyboardOrder[i]]);

    constexpr int kSaveTop = 286 + kArchiveSaveRow;
    const QString saveCaption = QStringLiteral("Save folder for archived items:");
    auto* saveLabel = new QLabel(saveCaption, dirPage);
    saveLabel->setGeometry(2, kSaveTop - 15, 300, 14);
    m_archiveSaveField = makeField(dirPage, "archiveSaveDirField", saveCaption, 0);
    m_archiveSaveField->setGeometry(2, kSaveTop, 445, 21);
    m_archiveSaveField->setPlaceholderText(
        QStringLiteral("Empty: data/proto/items beside the archive"));
    m_archiveSaveField->setToolTip(
        QStringLiteral("Items opened from a game archive are saved here, and their names go to "
                       "a loose pro_item.msg in the matching text folder. The game reads these "
                       "loose files before the archive's copies"));
    auto* saveButton = new QToolButton(dirPage);
    saveButton->setObjectName(QStringLiteral("archiveSaveBrowse"));
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    saveButton->setGeometry(451, kSaveTop, 23, 22);
    saveButton->setFocusPolicy(Qt::NoFocus);
    connect(saveButton, &QToolButton::clicked, this, &TconfigWindow::_browseArchiveSave);
    setTabOrder(dirFields[kKeyboardOrder[std::size(kKeyboardOrder) - 1]], m_archiveSaveField);

    auto* gameButton = new QPushButton(QStringLiteral("Game folder..."), dirPage);
    gameButton->setObjectName(QStringLiteral("gameFolderButton"));
    gameButton->setToolTip(QStringLiteral("Fill every folder from the game's folder, its data "
                                          "folder or a mod folder laid out like them"));
    gameButton->setGeometry(2, 312 + kArchiveSaveRow, 105, 23);
    gameButton->setAutoDefault(false);
    connect(gameButton, &QPushButton::clicked, this,
            [this] { guard([&] { _fillFromGameFolder(); }); });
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
        guard([&] { goOn = m_program.mainWindow->maybeSaveChanges(); });
        if (!goOn)
            return;
        // What was discarded is not shown again as if it were saved.
        guard([&] { m_program.mainWindow->revertUnsaved(); });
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

QString TconfigWindow::directory(SettingRow row) const {
    return dirField(row)->text();
}

void TconfigWindow::setDirectory(SettingRow row, const QString& folder) {
    dirField(row)->setText(folder);
}

QString TconfigWindow::archiveSaveFolder() const {
    return m_archiveSaveField->text();
}

void TconfigWindow::setArchiveSaveFolder(const QString& folder) {
    m_archiveSaveField->setText(folder);
}

void TconfigWindow::_browseArchiveSave() {
    browseInto(m_archiveSaveField);
}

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

void TconfigWindow::_fillFromGameFolder() {
    auto chosen = chooseFolder(
        this, QStringLiteral("Select the game's folder, its data folder or a mod folder"),
        dirField(SettingRow::ProItemDir)->text());
    if (!chosen)
        return;
    const GameFiles found = findGameFiles(pathFromUi(*chosen));
    for (const auto& [row, folder] : found.textFolders)
        dirField(row)->setText(pathToUi(folder));
    if (found.itemsFolder)
        m_itemsFolder = pathToUi(*found.itemsFolder);
    if (found.missing.empty())
        return;
    std::string names;
    for (SettingRow row : found.missing)
        names += (names.empty() ? "" : ", ") + settingFileName(row);
    throw Error("Not found in \"" + pathFromUi(*chosen) + "\": " + names +
                ". Their folders are as they were");
}

void TconfigWindow::done(int result) {
    // The items folder found with the others counts only when Done stores them.
    if (result == QDialog::Accepted && m_itemsFolder) {
        m_program.openWindow->setDirectory(*m_itemsFolder);
        m_program.openWindow->requestListing();
    }
    m_itemsFolder.reset();
    QDialog::done(result);
}

void TconfigWindow::_writeDirectories() {
    guard([&] {
        TmainWindow& main = *m_program.mainWindow;
        WindowSettings controls(m_program);
        // Every path derived below reads the loose copies this folder names.
        const std::string saveFolder = pathFromUi(archiveSaveFolder());
        m_program.archiveSaveFolder = saveFolder;
        // Each reload follows the storing of the path it reads.
        writeSettings(*m_program.registry, controls, m_program.paths, [&](SettingRow row) {
            preferLooseTextFiles(m_program.paths, saveFolder);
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
        writeArchiveSaveFolder(*m_program.registry, saveFolder);
        main.fillTextLines();
        if (!m_program.item.itemFile.empty())
            main.showOpenedItem();
    });
}

void TconfigWindow::browseInto(QLineEdit* field) {
    guard([&] {
        auto chosen = chooseFolder(this, QStringLiteral("Select a Duskland/Duskland2 item folder"),
                                   field->text());
        if (chosen)
            field->setText(*chosen);
    });
}

} // namespace pw::ui
