#include "ui/Main.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "common/VirtualFs.h"
#include "item/ItemEdit.h"
#include "item/ItemFields.h"
#include "item/ItemFile.h"
#include "item/ItemsList.h"
#include "item/NewItem.h"
#include "item/SaveLocation.h"
#include "text/ListFile.h"
#include "text/MessageFile.h"
#include "text/NameKeys.h"
#include "text/TextSaveLocation.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ErrorGuard.h"
#include "ui/FirstStart.h"
#include "ui/Help.h"
#include "ui/Look.h"
#include "ui/MainWindowParts.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/SaveQuestion.h"
#include "ui/TextQuestion.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace pw::ui {
namespace {

// Why the text files could not be read, and where the editor looked.
QString textFilesMissing(const std::string& proItemMsgFile, const std::exception& e) {
    const QFileInfo file(pathToUi(proItemMsgFile));
    const QString folder = QDir::toNativeSeparators(file.path());
    const QString cause = QFileInfo(file.path()).isDir() ? QString::fromStdString(errorText(e))
                                                         : QStringLiteral("folder does not exist");
    return QStringLiteral("The game's text files were not found.\n\nLooked in %1: %2\n\n"
                          "Choose the game's folder (or its data folder, or a mod folder laid "
                          "out like it), and the editor finds the text files and the items in it.")
        .arg(folder, cause);
}

} // namespace

TmainWindow::TmainWindow(Program& program, ProgramWindows& windows, QWidget* parent)
    : QWidget(parent), m_program(program), m_windows(windows) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kDesignCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(651, 386);
    applyLook(this);

    mainPages = new QTabWidget(this);
    mainPages->setObjectName(QStringLiteral("mainPages"));
    mainPages->setGeometry(0, 0, 651, 349);
    // Its tab bar is named after the page shown; the pages as a whole need a name too.
    mainPages->setAccessibleName(QStringLiteral("Item pages"));
    mainPages->addTab(buildCommonPage(), QStringLiteral("Stats common to all items"));
    // The other pages are empty until an item needs them (ensurePage).
    const std::pair<const char*, const char*> laterPages[] = {
        {"weaponPage", "Weapon stats"},       {"armorPage", "Armor stats"},
        {"containerPage", "Container stats"}, {"drugPage", "Drug/Medicine stats"},
        {"ammoPage", "Ammunition stats"},     {"flagsPage", "Flags and more"},
    };
    for (const auto& [name, caption] : laterPages) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        mainPages->addTab(page, QString::fromLatin1(caption));
    }
    m_pageBuilt[CommonPage] = true;
    mainPages->setTabVisible(FlagsPage, false);
    for (int page : kKindPages) {
        mainPages->setTabVisible(page, false);
        mainPages->setTabEnabled(page, false);
    }
    mainPages->setCurrentIndex(CommonPage);
    mainPages->setEnabled(false);

    // What the last save did, beside the tabs; where to begin while no item is shown.
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(8000);
    showStatus(kNoItemHint, false);
    connect(m_statusTimer, &QTimer::timeout, this, [this] {
        statusLabel->clear();
        if (m_program.item().itemFile.empty())
            showStatus(kNoItemHint, false);
    });

    buildButtonRow();
    bindHandlers();
    bindPage(CommonPage);
}

void TmainWindow::ensurePage(int page) {
    if (m_pageBuilt[static_cast<std::size_t>(page)])
        return;
    m_pageBuilt[static_cast<std::size_t>(page)] = true;
    QWidget* widget = mainPages->widget(page);
    switch (page) {
    case WeaponPage:
        buildWeaponPage(widget);
        break;
    case ArmorPage:
        buildArmorPage(widget);
        break;
    case ContainerPage:
        buildContainerPage(widget);
        break;
    case DrugPage:
        buildDrugPage(widget);
        break;
    case AmmoPage:
        buildAmmoPage(widget);
        break;
    case FlagsPage:
        buildFlagsPage(widget);
        break;
    default:
        return;
    }
    // Children made in a page already shown stay hidden unless shown.
    if (widget->isVisible())
        for (auto* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    bindPage(page);
    // The page's controls join the keyboard order at its end: the button
    // row goes after them again, as it comes after every page.
    QWidget* last = previousInFocusChain();
    while (last != this && (last->focusPolicy() == Qt::NoFocus || qobject_cast<QPushButton*>(last)))
        last = last->previousInFocusChain();
    for (const char* name :
         {"openButton", "saveButton", "newButton", "configButton", "closeButton", "aboutButton"}) {
        auto* button =
            findChild<QPushButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (last != this)
            setTabOrder(last, button);
        last = button;
    }
}

void TmainWindow::buildEveryPage() {
    for (int page = 0; page < mainPages->count(); ++page)
        ensurePage(page);
}

void TmainWindow::bindPage(int page) {
    QWidget* widget = mainPages->widget(page);
    bindFields(widget);
    // In the table's order, whichever page came first: a save stores them so.
    std::sort(m_fields.begin(), m_fields.end(),
              [](const BoundField& a, const BoundField& b) { return a.layout < b.layout; });

    auto onChange = [this](QLineEdit* f, void (TmainWindow::*handler)()) {
        connect(f, &QLineEdit::textChanged, this,
                [this, handler] { guard([&] { (this->*handler)(); }); });
    };
    switch (page) {
    case CommonPage:
        onChange(textIDfield, &TmainWindow::setNameDesc);
        onChange(nameField, &TmainWindow::nameFieldChange);
        onChange(materialIDfield, &TmainWindow::_changeMaterialName);
        // User picks only: setting an index from code runs nothing.
        connect(iTypeList, &QComboBox::activated, this,
                [this](int index) { guard([&] { iTypeListChange(index); }); });
        for (QLineEdit* f : {textIDfield, materialIDfield})
            f->installEventFilter(this);
        connect(iTypeList, &QComboBox::currentIndexChanged, this, [this] { updateModified(); });
        connect(nameField, &QLineEdit::textChanged, this, [this] { updateModified(); });
        connect(descField, &QPlainTextEdit::textChanged, this, [this] { updateModified(); });
        break;
    case WeaponPage:
        onChange(damageTypeIDfield, &TmainWindow::_changeDmgType);
        onChange(ammoTypeIDfield, &TmainWindow::_changeAmmoType);
        onChange(fireArtIDField, &TmainWindow::_changeFireArtName);
        onChange(ammoIDfield, &TmainWindow::_changeDefaultAmmoName);
        for (QLineEdit* f : {ammoIDfield, damageTypeIDfield, ammoTypeIDfield, fireArtIDField})
            f->installEventFilter(this);
        for (QComboBox* l : {atkMode1List, atkMode2List})
            connect(l, &QComboBox::currentIndexChanged, this, [this] { updateModified(); });
        break;
    case ArmorPage:
        showLooks();
        break;
    case DrugPage:
        showStats();
        break;
    case AmmoPage:
        showCalibres();
        break;
    default:
        break;
    }

    // Every control a save reads tells whether something is unsaved.
    for (const auto& entry : m_fields) {
        if (!widget->isAncestorOf(controlOf(entry)))
            continue;
        if (entry.field)
            connect(entry.field, &QLineEdit::textChanged, this, [this] { updateModified(); });
        else if (entry.list)
            connect(entry.list, &QComboBox::currentIndexChanged, this,
                    [this] { updateModified(); });
        else
            connect(entry.check, &QCheckBox::toggled, this, [this] { updateModified(); });
    }

    // A group whose rows do not fit its size grows downwards rather than clip them.
    for (auto* group : widget->findChildren<QGroupBox*>())
        if (group->sizeHint().height() > group->height())
            group->resize(group->width(), group->sizeHint().height());
}

QLineEdit* TmainWindow::field(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QComboBox* TmainWindow::list(const char* name) const {
    return findChild<QComboBox*>(QString::fromLatin1(name));
}

void TmainWindow::bindHandlers() {
    auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromLatin1(name));
    };
    connect(button("closeButton"), &QPushButton::clicked, this, &QWidget::close);
    connect(button("aboutButton"), &QPushButton::clicked, this, [this] { aboutButtonClick(); });
    connect(button("configButton"), &QPushButton::clicked, this, [this] { _showConfig(); });
    connect(button("openButton"), &QPushButton::clicked, this, [this] { _showOpenWindow(); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { guard([this] { saveButtonClick(); }); });
    connect(newButton, &QPushButton::clicked, this,
            [this] { guard([this] { newButtonClick(); }); });

    // Keys for what is done all day; each works as its button does, and only
    // when that button is enabled.
    const std::pair<QKeySequence, const char*> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), "openButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "saveButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_N), "newButton"},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), "closeButton"},
    };
    for (const auto& [key, name] : keys) {
        QPushButton* target = button(name);
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, target, [target] {
            if (target->isEnabled())
                target->click();
        });
    }
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { showHelp(this); });
    // Enter on a focused button clicks it, as on Windows.
    for (auto* b : findChildren<QPushButton*>())
        b->installEventFilter(this);
}

bool TmainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    int key = static_cast<QKeyEvent*>(event)->key();
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        b->click();
        return true;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    bool up = key == Qt::Key_Up;
    guard([&] {
        if (watched == textIDfield)
            textIDfieldKeyDown(up);
        else if (watched == materialIDfield)
            materialIDfieldKeyDown(up);
        else if (watched == ammoIDfield)
            ammoIDfieldKeyDown(up);
        else if (watched == damageTypeIDfield)
            damageTypeIDfieldKeyDown(up);
        else if (watched == ammoTypeIDfield)
            ammoTypeIDfieldKeyDown(up);
        else if (watched == fireArtIDField)
            fireArtIDFieldKeyDown(up);
    });
    return false; // the field still gets the key
}

void TmainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape ends the program like the close box, asking first only when
    // something is unsaved.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void TmainWindow::closeEvent(QCloseEvent* event) {
    bool goOn = false;
    guard([&] { goOn = maybeSaveChanges(); });
    if (goOn)
        event->accept();
    else
        event->ignore();
}

bool TmainWindow::maybeSaveChanges() {
    if (!isWindowModified())
        return true;
    const QString file = QFileInfo(pathToUi(m_program.item().itemFile)).fileName();
    switch (askSaveChanges(this, file)) {
    case SaveAnswer::Save:
        saveButtonClick();
        return true;
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void TmainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        _mainWindowShow();
    }
}

void TmainWindow::fillTextLines() {
    m_program.readTextLines();
}

void TmainWindow::fillAmmoTypeList() {
    try {
        fillCalibres(m_calibres, m_program.paths().protoMsgFile);
    } catch (...) {
        showCalibres(); // emptied, with what was read before the failure
        throw;
    }
    showCalibres();
}

void TmainWindow::fillGroundArtList() {
    setListEntries(list("groundArtList"), loadListFile(m_program.paths().itemsLstFile));
}

void TmainWindow::fillInvenArtList() {
    setListEntries(list("invenArtList"), loadListFile(m_program.paths().invenLstFile));
}

void TmainWindow::fillLooksLists() {
    m_looks = loadListFile(m_program.paths().critLstFile);
    showLooks();
}

void TmainWindow::fillStatLists() {
    std::vector<std::string> entries;
    try {
        fillFromMsg(entries, m_program.paths().statMsgFile, 100, 137, 1);
    } catch (...) {
        // The first list is emptied, with what was read before the failure;
        // the others keep theirs.
        m_stats[0] = entries;
        showStats();
        throw;
    }
    m_stats = {entries, entries, entries};
    m_stats[0].emplace_back(kMinStat2Text);
    showStats();
}

void TmainWindow::showCalibres() {
    if (m_pageBuilt[AmmoPage])
        setListEntries(list("ammoTypeList"), m_calibres);
}

void TmainWindow::showLooks() {
    if (!m_pageBuilt[ArmorPage])
        return;
    setListEntries(list("maleLooksList"), m_looks);
    setListEntries(list("femaleLooksList"), m_looks);
}

void TmainWindow::showStats() {
    if (!m_pageBuilt[DrugPage])
        return;
    const std::array lists{statList1, statList2, statList3};
    for (std::size_t i = 0; i < m_stats.size(); ++i)
        setListEntries(lists[i], m_stats[i]);
}

void TmainWindow::_mainWindowShow() {
    guard([&] {
        try {
            WindowSettings controls(m_windows);
            m_program.readSettings(controls);
            m_windows.config.setLayers(m_program.layers());
            m_program.deriveTextFilePaths(controls);
            fillTextLines();
            fillAmmoTypeList();
            fillGroundArtList();
            fillInvenArtList();
            fillLooksLists();
            fillStatLists();
        } catch (const std::exception& e) {
            // A first run usually ends here: lead to the game folder, then to the items.
            m_windows.open.requestListing();
            if (!askChooseGameFolder(this, textFilesMissing(m_program.paths().proItemMsgFile, e)))
                return;
            TconfigWindow& config = m_windows.config;
            if (!config.chooseGameFolder())
                return;
            // As Done would: the folders stored and read, the items folder found set.
            config._writeDirectories();
            config.done(QDialog::Accepted);
            _showOpenWindow();
            return;
        }
        m_windows.open.requestListing();
    });
}

std::string TmainWindow::keyText(QLineEdit* f) const {
    return fromUi(f->text(), labelOf(f));
}

// --- save ---

void TmainWindow::saveButtonClick() {
    // Everything is converted and checked before anything is written.
    std::string name = fromUi(nameField->text(), labelOf(nameField));
    std::string desc = fromUi(plainTextOf(descField), labelOf(descField));
    ItemImage staged = imageFromControls();
    // Through the layers the item goes to the top loose folder, which the
    // game reads first; a plain path is written where it was read (an archived
    // one as a loose copy beside its archive).
    const std::string& itemFile = staged.itemFile;
    const bool layered = !m_program.layers().empty() && !m_program.itemGamePath().empty();
    const std::string saveFile =
        layered ? m_program.layers().savePath(m_program.itemGamePath()) : itemFile;
    ItemEdit edit(saveFile, m_program.item().bytesAsRead(), staged.fileBytes());
    edit.writeItemAlways();
    // A text goes to pro_item.msg when it was edited or belongs to another
    // text ID now; one left alone keeps what the file holds, even when
    // something else changed it since.
    const bool otherTextId =
        staged.field(FieldId::TextId) != m_program.item().field(FieldId::TextId);
    if (otherTextId || name != m_program.texts().oldName)
        edit.setName(name);
    if (otherTextId || desc != m_program.texts().oldDesc)
        edit.setDescription(desc);

    // Another program's change to the item file is overwritten only when the
    // user says so; an archive is never written.
    if (!findArchive(saveFile) && pathKind(saveFile) == PathKind::File &&
        readItemFile(saveFile) != m_program.item().bytesAsRead() &&
        !askOverwriteChanged(this, QFileInfo(pathToUi(saveFile)).fileName()))
        return;
    CommitPlaces places{m_program.paths().proItemMsgFile, std::string(), std::nullopt, false};
    if (layered) {
        places.archiveSaveFolder.reset();
        places.proItemMsgSaveFile = m_program.layers().savePath(gamePathOf(kProItemMsg));
        places.makeFolders = true;
    }
    const Committed done = edit.commit(places);

    const bool renamed = name != m_program.texts().oldName;
    m_program.recordSavedTexts(name, desc, done.messages);
    if (done.textsWritten) { // names are read from the loose copy from now on
        m_program.setProItemMsgFile(
            layered ? *places.proItemMsgSaveFile
                    : textFileToRead(m_program.paths().proItemMsgFile, std::string()));
    }
    if (renamed || done.itemFile != itemFile)
        m_windows.open.requestListing(); // the list shows the new name or the loose copy
    // The image is the file as written now.
    staged.loadBytes(done.itemFile, edit.bytes());
    m_program.replaceItem(std::move(staged));
    markUnchanged();
    updateCaption();
    const QFileInfo written(pathToUi(done.itemFile));
    showStatus((done.textsWritten ? QStringLiteral("Saved %1 and its texts to %2")
                                  : QStringLiteral("Saved %1 to %2"))
                   .arg(written.fileName(), written.path()));
}

void TmainWindow::showStatus(const QString& text, bool fades) {
    // Says what a save did without a box to dismiss, in the tab row beside the
    // tabs shown (a long folder shortened in the middle); it goes after a while.
    const int left = mainPages->tabBar()->sizeHint().width() + 8;
    const int width = mainPages->width() - 4 - left;
    statusLabel->setGeometry(left, 2, width, mainPages->tabBar()->sizeHint().height() - 2);
    statusLabel->setText(statusLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
    statusLabel->setToolTip(text);
    statusLabel->raise();
    if (fades)
        m_statusTimer->start();
    else
        m_statusTimer->stop();
}

void TmainWindow::newButtonClick() {
    if (m_program.item().itemFile.empty() || !maybeSaveChanges())
        return;
    const auto typed = askText(this, QStringLiteral("New item"),
                               QStringLiteral("Name of the new item:"), nameField->text());
    if (!typed)
        return;
    const std::string name = fromUi(*typed, QStringLiteral("Name of the new item:"));
    const std::string description = fromUi(plainTextOf(descField), labelOf(descField));

    // Where the game looks: through the layers into the top loose folder; a
    // plain folder in place; an archive's folder beside the archive.
    const std::string& gamePath = m_program.itemGamePath();
    const bool layered = !m_program.layers().empty() && !gamePath.empty();
    const auto slash = gamePath.find_last_of("/\\");
    const std::string gameFolder =
        slash == std::string::npos ? std::string() : gamePath.substr(0, slash);
    const NewItemPlaces places =
        layered
            ? layeredNewItemPlaces(m_program.layers(), gameFolder, m_program.paths().proItemMsgFile)
            : folderNewItemPlaces(fromFsPath(toFsPath(m_program.item().itemFile).parent_path()),
                                  m_program.paths().proItemMsgFile);
    const NewItem made = createItem(m_program.item().bytesAsRead(), name, description, places);

    const std::string madeGamePath = layered
                                         ? (gameFolder.empty() ? std::string() : gameFolder + "/") +
                                               fromFsPath(toFsPath(made.file).filename())
                                         : std::string();
    m_program.setProItemMsgFile(
        layered ? layeredFilePath(m_program.layers(), gamePathOf(kProItemMsg))
                : textFileToRead(m_program.paths().proItemMsgFile, std::string()));
    m_windows.open.requestListing();
    m_program.openItem(made.file, madeGamePath);
    showOpenedItem();
    const QFileInfo written(pathToUi(made.file));
    showStatus(QStringLiteral("Made %1 in %2").arg(written.fileName(), written.path()));
}

void TmainWindow::iTypeListChange(int index) {
    ItemImage changed;
    try {
        changed = imageFromControls();
    } catch (...) {
        setListIndex(iTypeList, m_program.item().byteAt(pw::Area::Header, kKindCodeOffset));
        throw;
    }
    changed.putByte(pw::Area::Header, kKindCodeOffset, static_cast<std::uint8_t>(index));
    std::string_view kind = kindTextOf(index);
    if (!kind.empty())
        changed.itemKind = kind;
    m_program.replaceItem(std::move(changed));
    setListIndex(iTypeList, index);
    // The common page keeps what it shows, typed name and description included.
    const ShowingValues showing(*this);
    showKindPages();
}

void TmainWindow::revertUnsaved() {
    if (isWindowModified() && !m_program.item().itemFile.empty())
        m_program.reopenItem();
}

// --- related names ---

void TmainWindow::setNameDesc() {
    const std::string& msgFile = m_program.paths().proItemMsgFile;
    std::string id = keyText(textIDfield);
    setFieldText(nameField, toUi(getMsgText(msgFile, id)));
    descField->setPlainText(toUi(getMsgText(msgFile, typedDescriptionKey(id))));
}

void TmainWindow::nameFieldChange() {
    updateCaption();
}

void TmainWindow::_changeMaterialName() {
    const std::string& protoFile = m_program.paths().protoMsgFile;
    std::string id = keyText(materialIDfield);
    setFieldText(materialNameField, toUi(getMsgText(protoFile, materialKey(id))));
    auto fallback = materialFallbackKey(id);
    if (materialNameField->text().isEmpty() && fallback)
        setFieldText(materialNameField, toUi(getMsgText(protoFile, *fallback)));
}

void TmainWindow::_changeDmgType() {
    setFieldText(damageTypeNameField, toUi(getMsgText(m_program.paths().protoMsgFile,
                                                      damageTypeKey(keyText(damageTypeIDfield)))));
}

void TmainWindow::_changeAmmoType() {
    setFieldText(ammoTypeNameFIeld, toUi(getMsgText(m_program.paths().protoMsgFile,
                                                    calibreKey(keyText(ammoTypeIDfield)))));
}

void TmainWindow::_changeFireArtName() {
    const std::string* file = nullptr;
    switch (projectileFileOf(fireFileList->currentIndex())) {
    case ProjectileFile::ProCrit:
        file = &m_program.paths().proCritMsgFile;
        break;
    case ProjectileFile::ProMisc:
        file = &m_program.paths().proMiscMsgFile;
        break;
    case ProjectileFile::None:
        setFieldText(fireArtNameField, QString());
        return;
    }
    setFieldText(fireArtNameField, toUi(getMsgText(*file, projectileKey(keyText(fireArtIDField)))));
}

void TmainWindow::_changeDefaultAmmoName() {
    if (isNoAmmoId(keyText(ammoIDfield))) {
        setFieldText(ammoIDfield, QStringLiteral("0"));
        return;
    }
    setFieldText(ammoNameField, toUi(getMsgText(m_program.paths().proItemMsgFile,
                                                defaultAmmoKey(keyText(ammoIDfield)))));
}

// --- Up/Down stepping ---

namespace {

std::int32_t addWrapping(std::int32_t value, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(delta));
}

void step(QLineEdit* f, std::int32_t delta) {
    std::int32_t value =
        strToInt(f->text().toStdString()); // UTF-8, so the error shows what was typed
    setFieldText(f, decimal(addWrapping(value, delta)));
}
} // namespace

void TmainWindow::textIDfieldKeyDown(bool up) {
    if (!up && textIDfield->text() == QStringLiteral("0"))
        return;
    step(textIDfield, up ? 100 : -100);
}

void TmainWindow::materialIDfieldKeyDown(bool up) {
    // The empty text sits between 0 and -1.
    const QString text = materialIDfield->text();
    if (up && text.isEmpty())
        setFieldText(materialIDfield, QStringLiteral("1"));
    else if (up && text == QStringLiteral("-1"))
        setFieldText(materialIDfield, QString());
    else if (!up && text == QStringLiteral("0"))
        setFieldText(materialIDfield, QString());
    else if (!up && text.isEmpty())
        setFieldText(materialIDfield, QStringLiteral("-1"));
    else
        step(materialIDfield, up ? 1 : -1);
}

void TmainWindow::ammoIDfieldKeyDown(bool up) {
    step(ammoIDfield, up ? 1 : -1);
}
void TmainWindow::damageTypeIDfieldKeyDown(bool up) {
    step(damageTypeIDfield, up ? 1 : -1);
}
void TmainWindow::ammoTypeIDfieldKeyDown(bool up) {
    step(ammoTypeIDfield, up ? 1 : -1);
}
void TmainWindow::fireArtIDFieldKeyDown(bool up) {
    step(fireArtIDField, up ? 1 : -1);
}

// --- buttons ---

void TmainWindow::_showOpenWindow() {
    if (m_windows.open.exec() == QDialog::Accepted)
        guard([&] { showOpenedItem(); });
}

void TmainWindow::_showConfig() {
    m_windows.config.exec();
}

void TmainWindow::aboutButtonClick() {
    m_windows.about().exec();
}

} // namespace pw::ui
