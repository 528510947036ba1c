#include "ui/Main.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemFile.h"
#include "item/RecordEdit.h"
#include "item/SaveLocation.h"
#include "settings/RecentItems.h"
#include "text/NameKeys.h"
#include "text/TextSaveLocation.h"
#include "ui/Codepage.h"
#include "ui/ErrorGuard.h"
#include "ui/FirstStart.h"
#include "ui/Help.h"
#include "ui/ItemForm.h"
#include "ui/Look.h"
#include "ui/MainWindowParts.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/RecordDocument.h"
#include "ui/RecordForm.h"
#include "ui/SaveQuestion.h"
#include "ui/TableWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace pw::ui {

TmainWindow::TmainWindow(Program& program, ProgramWindows& windows, QWidget* parent)
    : QWidget(parent), m_program(program), m_windows(windows) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kDesignCaption);
    applyLook(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(m_menuBar);

    mainPages = new QTabWidget(this);
    mainPages->setObjectName(QStringLiteral("mainPages"));
    // Its tab bar is named after the page shown; the pages as a whole need a name too.
    mainPages->setAccessibleName(QStringLiteral("Item pages"));
    mainPages->setMinimumSize(651, 349);
    layout->addWidget(mainPages, 1);
    m_form = new TitemForm(m_program, mainPages, this);
    mainPages->setCurrentIndex(CommonPage);
    mainPages->setEnabled(false);
    recordPages = new QTabWidget(this);
    recordPages->setObjectName(QStringLiteral("recordPages"));
    recordPages->setAccessibleName(QStringLiteral("Record pages"));
    recordPages->setMinimumSize(mainPages->minimumSize());
    recordPages->hide();
    layout->addWidget(recordPages, 1);
    // Nothing to reach before the first record of another type has pages.
    recordPages->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Told apart from the item pages' by a reader.
    for (auto* scroll : recordPages->tabBar()->findChildren<QToolButton*>())
        scroll->setAccessibleName(scroll->objectName().contains(QStringLiteral("Left"))
                                      ? QStringLiteral("Scroll the record pages left")
                                      : QStringLiteral("Scroll the record pages right"));
    m_recordForm = new RecordForm(m_program, recordPages, this);

    // What the last save did, beside the tabs; where to begin while no item is shown.
    statusLabel = new QLabel(mainPages);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // It lies in the tab row: a click there is the tabs'.
    statusLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(8000);
    connect(m_statusTimer, &QTimer::timeout, this, [this] {
        if (m_program.document().isOpen())
            showStatus(QString(), false);
        else
            showStatus(kNoItemHint, false);
    });
    connect(mainPages->tabBar(), &QTabBar::currentChanged, this, [this] { placeStatus(); });
    connect(recordPages->tabBar(), &QTabBar::currentChanged, this, [this] { placeStatus(); });

    buildActions();
    layout->addWidget(buildButtonRow());
    showStatus(kNoItemHint, false);

    RecordDocument& document = m_program.document();
    connect(document.undoStack(), &QUndoStack::cleanChanged, this, [this] { updateModified(); });
    connect(document.undoStack(), &QUndoStack::indexChanged, this, [this] { updateModified(); });
    connect(&document, &RecordDocument::changed, this, [this] {
        updateEnabled();
        updateModified();
        placeStatus(); // the tabs may be others now
    });
    connect(m_form, &TitemForm::nameShown, this, [this] { updateCaption(); });
    connect(m_recordForm, &RecordForm::nameShown, this, [this] { updateCaption(); });
    connect(m_recordForm, &RecordForm::namesMissing, this,
            [this](const QString& reason) { showStatus(reason); });
    updateEnabled();

    // Today's fixed size is the least the pages need; more only adds room.
    setMinimumSize(651, 386 + m_menuBar->sizeHint().height());
    resize(minimumSize());
}

void TmainWindow::buildActions() {
    auto action = [this](const char* name, const QString& text, QKeySequence key,
                         std::function<void()> run) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { guard(run); });
        addAction(a); // its key works wherever the focus is in the window
        return a;
    };
    m_openAction = action("openAction", QStringLiteral("&Open..."),
                          QKeySequence(Qt::CTRL | Qt::Key_O), [this] { _showOpenWindow(); });
    m_saveAction = action("saveAction", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                          [this] { saveButtonClick(); });
    m_newAction = action("newAction", QStringLiteral("&New from this..."),
                         QKeySequence(Qt::CTRL | Qt::Key_N), [this] { newButtonClick(); });
    m_quitAction = action("quitAction", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                          [this] { close(); });
    m_tableAction = action("tableAction", QStringLiteral("&Table..."),
                           QKeySequence(Qt::CTRL | Qt::Key_T), [this] { _showTable(); });
    m_configAction = action("configAction", QStringLiteral("&Configuration..."), QKeySequence(),
                            [this] { _showConfig(); });
    m_helpAction = action("helpAction", QStringLiteral("&Help"), QKeySequence(Qt::Key_F1),
                          [this] { showHelp(this); });
    m_aboutAction = action("aboutAction", QStringLiteral("&About..."), QKeySequence(),
                           [this] { aboutButtonClick(); });

    // "Undo Price", "Redo Item type": the stack names the step.
    QUndoStack* stack = m_program.document().undoStack();
    m_undoAction = stack->createUndoAction(this, QStringLiteral("&Undo"));
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = stack->createRedoAction(this, QStringLiteral("&Redo"));
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({m_undoAction, m_redoAction});

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->addActions({m_openAction, m_saveAction, m_newAction});
    file->addSeparator();
    file->addAction(m_quitAction);
    m_menuBar->addMenu(QStringLiteral("&Edit"))->addActions({m_undoAction, m_redoAction});
    m_menuBar->addMenu(QStringLiteral("&Tools"))->addActions({m_tableAction, m_configAction});
    m_menuBar->addMenu(QStringLiteral("&Help"))->addActions({m_helpAction, m_aboutAction});
    // The button that shows the menus a narrow bar has no room for.
    for (QWidget* more : m_menuBar->findChildren<QWidget*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("More menus"));
}

QWidget* TmainWindow::buildButtonRow() {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("buttonRow"));
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(4, 0, 4, 0);
    buttons->setSpacing(5);
    struct Button {
        const char* name;
        const char* caption;
        QAction* action;
        int width;
    };
    // Created in keyboard order; laid out Close, New on the left, the rest on the right.
    const Button made[] = {
        {"openButton", "Open...", m_openAction, 75},
        {"saveButton", "Save", m_saveAction, 75},
        {"newButton", "New from this...", m_newAction, 110},
        {"configButton", "Configuration...", m_configAction, 105},
        {"closeButton", "Close", m_quitAction, 75},
        {"aboutButton", "About...", m_aboutAction, 75},
    };
    QHash<QString, QPushButton*> byName;
    std::vector<QWidget*> following;
    for (const auto& b : made) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), row);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumWidth(b.width);
        button->setFixedHeight(25);
        button->setAutoDefault(false);
        QAction* action = b.action;
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        button->setEnabled(action->isEnabled());
        // Enter on a focused button clicks it, as on Windows.
        button->installEventFilter(this);
        byName.insert(button->objectName(), button);
        following.push_back(button);
    }
    for (const char* name : {"closeButton", "newButton"})
        buttons->addWidget(byName.value(QString::fromLatin1(name)));
    buttons->addStretch(1);
    for (const char* name : {"aboutButton", "configButton", "openButton", "saveButton"})
        buttons->addWidget(byName.value(QString::fromLatin1(name)));
    saveButton = byName.value(QStringLiteral("saveButton"));
    newButton = byName.value(QStringLiteral("newButton"));
    m_form->setFollowingControls(following);
    m_recordForm->setFollowingControls(std::move(following));
    return row;
}

bool TmainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* b = qobject_cast<QPushButton*>(watched);
    if (!b || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    b->click();
    return true;
}

// Keys arrive here only when the focused control has not used them. close() goes through
// closeEvent, so the user can still cancel.
void TmainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape ends the program like the close box, asking first only when
    // something is unsaved.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

// goOn starts as false and is set only if maybeSaveChanges returns. If a save throws and guard
// catches the error, the window therefore stays open with the edits in it.
void TmainWindow::closeEvent(QCloseEvent* event) {
    bool goOn = false;
    guard([&] { goOn = maybeSaveChanges(); });
    if (goOn)
        event->accept();
    else
        event->ignore();
}

void TmainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStatus();
}

bool TmainWindow::maybeSaveChanges() {
    if (!isWindowModified())
        return true;
    const QString file = QFileInfo(pathToUi(m_program.document().path())).fileName();
    return saveOrDiscard(this, file, [this] { saveButtonClick(); });
}

void TmainWindow::revertUnsaved() {
    RecordDocument& document = m_program.document();
    if (!isWindowModified() || !document.isOpen())
        return;
    // Back to the state last read or saved; when the steps since cannot
    // reach it, the file is read again.
    QUndoStack* stack = document.undoStack();
    if (stack->cleanIndex() >= 0) {
        stack->setIndex(stack->cleanIndex());
        return;
    }
    m_program.reopenItem();
    showOpenedItem();
}

// Show events can come again, for instance after the window was minimized, but the start-up
// reading must happen once. The flag is set first because _mainWindowShow opens dialogs, during
// which further events are processed.
void TmainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        _mainWindowShow();
    }
}

void TmainWindow::buildEveryPage() {
    m_form->buildEveryPage();
}

void TmainWindow::iTypeListChange(int index) {
    m_form->iTypeListChange(index);
}

void TmainWindow::fillTextLines() {
    m_program.readTextLines();
}
void TmainWindow::fillAmmoTypeList() {
    m_form->fillAmmoTypeList();
}
void TmainWindow::fillGroundArtList() {
    m_form->fillGroundArtList();
}
void TmainWindow::fillInvenArtList() {
    m_form->fillInvenArtList();
}
void TmainWindow::fillLooksLists() {
    m_form->fillLooksLists();
}
void TmainWindow::fillStatLists() {
    m_form->fillStatLists();
}

void TmainWindow::_mainWindowShow() {
    guard([&] {
        try {
            readSettingsAndFill(m_program, m_windows);
        } catch (const std::exception& e) {
            // A first run usually ends here: lead to the game folder, then to the items.
            m_windows.open.requestListing();
            if (leadToGameFolder(this, m_program, m_windows, e))
                _showOpenWindow();
            return;
        }
        m_windows.open.requestListing();
    });
}

// --- showing ---

void TmainWindow::showOpenedItem() {
    RecordDocument& document = m_program.document();
    // Where to begin is no longer news once an item is there.
    if (document.isOpen() && m_statusText == kNoItemHint)
        showStatus(QString(), false);
    showPagesOfType();
    try {
        if (document.isOpen() && !document.isItem()) {
            m_form->displayItem(); // the item pages show nothing
            m_recordForm->displayRecord();
        } else if (document.isOpen()) {
            m_program.setShownName({});
            m_program.setShownDescription({});
            std::exception_ptr failure;
            try {
                m_form->lookUpOpenedTexts();
            } catch (const std::exception&) {
                failure = std::current_exception();
            }
            m_program.setShownName(document.name());
            m_program.setShownDescription(document.description());
            try {
                m_form->displayItem();
            } catch (const std::exception&) {
                if (!failure)
                    failure = std::current_exception();
            }
            if (failure)
                std::rethrow_exception(failure);
        } else {
            m_form->displayItem();
            showStatus(kNoItemHint, false);
        }
    } catch (...) {
        document.undoStack()->clear();
        updateModified();
        if (TtableWindow* table = m_windows.tableIfBuilt())
            table->recordShown();
        throw;
    }
    document.undoStack()->clear();
    // The table's row of this record shows the same document from now on.
    if (TtableWindow* table = m_windows.tableIfBuilt())
        table->recordShown();
    updateModified();
    updateCaption();
    placeStatus(); // beside the tabs of this record
    // The open window offers it among the items last opened.
    if (document.isOpen()) {
        Registry& registry = m_program.registry();
        writeRecentItems(registry, withRecentItem(readRecentItems(registry),
                                                  {document.path(), document.gamePath()}));
    }
}

void TmainWindow::updateModified() {
    setWindowModified(m_program.document().isModified());
}

void TmainWindow::updateEnabled() {
    const bool open = m_program.document().isOpen();
    m_saveAction->setEnabled(open);
    m_newAction->setEnabled(open);
}

QString TmainWindow::layerNameOf(const std::string& path) const {
    // The layer whose path starts the item's: an archive by its file name, a
    // folder by its path.
    for (const GameLayer& layer : m_program.layers().layers()) {
        if (path.size() > layer.path.size() &&
            path.compare(0, layer.path.size(), layer.path) == 0 &&
            (path[layer.path.size()] == '/' || path[layer.path.size()] == '\\'))
            return layer.archive ? QFileInfo(pathToUi(layer.path)).fileName()
                                 : pathToUi(layer.path);
    }
    return QFileInfo(pathToUi(path)).path();
}

void TmainWindow::updateCaption() {
    const RecordDocument& document = m_program.document();
    if (!document.isOpen()) {
        setWindowTitle(kDesignCaption);
        return;
    }
    const std::string& itemFile = document.path();
    const QLineEdit* name = document.isItem() ? m_form->nameField : m_recordForm->nameField();
    QString caption = QStringLiteral("Protowright | ") + pathToUi(itemFile).right(12) +
                      QStringLiteral("[*] - ") + (name ? name->text() : QString());
    // Save may put the item elsewhere than where it was read: say where.
    if (!m_program.layers().empty() && !document.gamePath().empty()) {
        const std::string saveFile = m_program.layers().savePath(document.gamePath());
        if (saveFile != itemFile)
            caption += QStringLiteral(" (from %1, saved to %2)")
                           .arg(layerNameOf(itemFile),
                                QDir::toNativeSeparators(QFileInfo(pathToUi(saveFile)).path()));
    } else if (auto archived = findArchive(itemFile)) {
        caption += QStringLiteral(" (from %1, saved to %2)")
                       .arg(QFileInfo(pathToUi(archived->archive)).fileName(),
                            pathToUi(archivedItemsSaveFolder(*archived, std::string())));
    }
    setWindowTitle(caption);
}

// --- save ---

void TmainWindow::saveButtonClick() {
    // Everything is checked before anything is written.
    RecordDocument& document = m_program.document();
    if (document.isItem())
        m_form->checkInput();
    else
        m_recordForm->checkInput();
    if (!document.isOpen())
        return;
    const std::string name = document.name();
    const std::string desc = document.description();
    // Through the layers the item goes to the top loose folder, which the
    // game reads first; a plain path is written where it was read (an archived
    // one as a loose copy beside its archive).
    const std::string itemFile = document.path();
    const bool layered = !m_program.layers().empty() && !document.gamePath().empty();
    const std::string saveFile =
        layered ? m_program.layers().savePath(document.gamePath()) : itemFile;
    RecordEdit edit(saveFile, document.bytesAsRead(), document.bytes());
    edit.writeItemAlways();
    // A text goes to its message file when it was edited or belongs to another
    // text ID now; one left alone keeps what the file holds, even when
    // something else changed it since.
    const bool otherTextId = document.get(document.textIdField()) != document.savedTextId();
    if (otherTextId || name != document.savedName())
        edit.setName(name);
    if (otherTextId || desc != document.savedDescription())
        edit.setDescription(desc);

    // Another program's change to the item file, or its removal, is
    // overwritten only when the user says so; an archive is never written.
    if (!findArchive(saveFile)) {
        const QString shownName = QFileInfo(pathToUi(saveFile)).fileName();
        const PathKind kind = pathKind(saveFile);
        const std::optional<std::string> onDisk =
            kind == PathKind::File ? std::optional<std::string>(readItemFile(saveFile))
                                   : std::nullopt;
        if (onDisk && *onDisk != document.bytesAsRead() && !askOverwriteChanged(this, shownName))
            return;
        if (kind != PathKind::File && saveFile == itemFile && !askRecreateDeleted(this, shownName))
            return;
        // What the question saw is what the save may replace: a change made
        // while it was asked is found at the rename, not written over.
        edit.expectOnDisk(onDisk);
    }
    const CommitPlaces places = m_program.commitPlaces(layered);
    const Committed done = edit.commit(places);

    const bool renamed = name != document.savedName();
    if (document.isItem()) {
        m_program.recordSavedTexts(name, desc, done.messages);
        if (done.textsWritten) // names are read from the loose copy from now on
            m_program.setProItemMsgFile(
                layered ? *places.proItemMsgSaveFile
                        : textFileToRead(m_program.paths().proItemMsgFile, std::string()));
    } else if (done.textsWritten && done.messagesFile) {
        m_program.setMessageFile(document.recordType(), *done.messagesFile);
    }
    if (renamed || done.itemFile != itemFile)
        m_windows.open.requestListing(); // the list shows the new name or the loose copy
    // The record is the file as written now: the stack's clean state.
    document.saved(done.itemFile, edit.bytes());
    if (TtableWindow* table = m_windows.tableIfBuilt())
        table->recordSaved(done.itemFile);
    updateModified();
    updateCaption();
    const QFileInfo written(pathToUi(done.itemFile));
    showStatus((done.textsWritten ? QStringLiteral("Saved %1 and its texts to %2")
                                  : QStringLiteral("Saved %1 to %2"))
                   .arg(written.fileName(), QDir::toNativeSeparators(written.path())));
}

void TmainWindow::showStatus(const QString& text, bool fades) {
    m_statusText = text;
    m_statusFades = fades;
    placeStatus();
    if (fades)
        m_statusTimer->start();
    else
        m_statusTimer->stop();
}

QTabWidget* TmainWindow::shownPages() const {
    return recordPages->isVisibleTo(this) ? recordPages : mainPages;
}

void TmainWindow::showPagesOfType() {
    // A record that is no item has pages of its own type in the items' place.
    const bool other = m_program.document().isOpen() && !m_program.document().isItem();
    if (other == recordPages->isVisibleTo(this))
        return;
    mainPages->setVisible(!other);
    recordPages->setVisible(other);
    statusLabel->setParent(other ? recordPages : mainPages);
    statusLabel->show();
    placeStatus();
}

void TmainWindow::placeStatus() {
    // Says what a save did without a box to dismiss, in the tab row beside the
    // tabs shown (a long folder shortened in the middle); it goes after a while.
    QTabWidget* pages = shownPages();
    const int left = pages->tabBar()->sizeHint().width() + 8;
    const int width = std::max(0, pages->width() - 4 - left);
    statusLabel->setGeometry(left, 2, width, pages->tabBar()->sizeHint().height() - 2);
    statusLabel->setText(
        statusLabel->fontMetrics().elidedText(m_statusText, Qt::ElideMiddle, width));
    statusLabel->setToolTip(m_statusText);
    statusLabel->raise();
}

// --- the other windows ---

void TmainWindow::_showOpenWindow() {
    // Nothing here opens an item, so the program must already hold the chosen one when the dialog
    // is accepted; showOpenedItem then brings it into the controls.
    if (m_windows.open.exec() == QDialog::Accepted)
        guard([&] { showOpenedItem(); });
}

void TmainWindow::_showTable() {
    TtableWindow& table = m_windows.table();
    table.showFolder(m_windows.open.directory());
    table.show();
    table.raise();
    table.activateWindow();
}

void TmainWindow::_showConfig() {
    // The result is ignored: acting on changed folders is left to the config window itself.
    m_windows.config.exec();
}

void TmainWindow::aboutButtonClick() {
    m_windows.about().exec();
}

} // namespace pw::ui
