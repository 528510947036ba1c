/*
 * Reads the settings into the windows, fills the main window's lists from the game's text files,
 * and offers a way on when those files cannot be read. readSettingsAndFill lets the first failure
 * out as an exception; leadToGameFolder takes such a failure, puts the question through
 * askChooseGameFolder and, on yes, lets the Configuration window choose, store and reload. The
 * only state kept here is g_answerer, which stands in for the message box.
 */
#include "ui/FirstStart.h"

#include "common/Error.h"
#include "ui/Codepage.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/WindowSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace pw::ui {
namespace {

// While empty, the real box is shown; once set, it answers each question until it is replaced.
std::function<bool(const QString&)> g_answerer;

// Why the text files could not be read, and where the editor looked.
QString textFilesMissing(const std::string& proItemMsgFile, const std::exception& e) {
    const QFileInfo file(pathToUi(proItemMsgFile));
    const QString folder = QDir::toNativeSeparators(file.path());
    // A missing folder is named as such instead of by the read error: with no "game/text", the
    // text says "Looked in game/text: folder does not exist".
    const QString cause = QFileInfo(file.path()).isDir() ? QString::fromStdString(errorText(e))
                                                         : QStringLiteral("folder does not exist");
    // Both texts go in by one arg call, so a folder name that itself holds "%2" is not filled in
    // again.
    return QStringLiteral("The game's text files were not found.\n\nLooked in %1: %2\n\n"
                          "Choose the game's folder (or its data folder, or a mod folder laid "
                          "out like it), and the editor finds the text files and the items in it.")
        .arg(folder, cause);
}

} // namespace

void readSettingsAndFill(Program& program, ProgramWindows& windows) {
    WindowSettings controls(windows);
    program.readSettings(controls);
    // Must follow readSettings, so that the list shows the layers just read.
    windows.config.setLayers(program.layers());
    program.deriveTextFilePaths(controls);
    TmainWindow& main = windows.main;
    main.fillTextLines();
    main.fillAmmoTypeList();
    main.fillGroundArtList();
    main.fillInvenArtList();
    main.fillLooksLists();
    main.fillStatLists();
}

bool leadToGameFolder(QWidget* parent, Program& program, ProgramWindows& windows,
                      const std::exception& failure) {
    if (!askChooseGameFolder(parent, textFilesMissing(program.paths().proItemMsgFile, failure)))
        return false;
    TconfigWindow& config = windows.config;
    // A cancelled folder dialog counts as Later: nothing has been stored yet.
    if (!config.chooseGameFolder())
        return false;
    // As Done would: the folders stored and read, the items folder found set.
    config._writeDirectories();
    config.done(QDialog::Accepted);
    return true;
}

bool askChooseGameFolder(QWidget* parent, const QString& message) {
    if (g_answerer)
        return g_answerer(message);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Protowright"), message,
                    QMessageBox::NoButton, parent);
    QPushButton* choose =
        box.addButton(QStringLiteral("Choose the game folder..."), QMessageBox::AcceptRole);
    // The reject role also makes this the button that Esc and closing the box stand for.
    box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(choose);
    box.exec();
    // With buttons added by hand, the result of exec() does not tell which one was pressed, so the
    // button itself is compared.
    return box.clickedButton() == choose;
}

void setChooseGameFolderAnswerer(std::function<bool(const QString& message)> answerer) {
    g_answerer = std::move(answerer);
}

} // namespace pw::ui
