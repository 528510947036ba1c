// "New from this...": a new item made from the one shown.
#include "ui/Main.h"

#include "common/FileIo.h"
#include "item/NewItem.h"
#include "item/SaveLocation.h"
#include "text/NameKeys.h"
#include "text/TextSaveLocation.h"
#include "ui/Codepage.h"
#include "ui/Controls.h"
#include "ui/ItemForm.h"
#include "ui/Program.h"
#include "ui/ProgramWindows.h"
#include "ui/RecordDocument.h"
#include "ui/TextQuestion.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pw::ui {

void TmainWindow::newButtonClick() {
    // From its bytes as on disk, after the question about unsaved changes:
    // the name asked, the next ID of its folder's items list, its name in
    // pro_item.msg and its line in the list, written together; then the new
    // item is shown.
    if (!m_program.document().isOpen() || !maybeSaveChanges())
        return;
    const auto typed = askText(this, QStringLiteral("New item"),
                               QStringLiteral("Name of the new item:"), m_form->nameField->text());
    if (!typed)
        return;
    const std::string name = fromUi(*typed, QStringLiteral("Name of the new item:"));
    const std::string description =
        fromUi(plainTextOf(m_form->descField), labelOf(m_form->descField));

    // Where the game looks: through the layers into the top loose folder; a
    // plain folder in place; an archive's folder beside the archive.
    const RecordDocument& document = m_program.document();
    const std::string gamePath = document.gamePath();
    const bool layered = !m_program.layers().empty() && !gamePath.empty();
    const auto slash = gamePath.find_last_of("/\\");
    const std::string gameFolder =
        slash == std::string::npos ? std::string() : gamePath.substr(0, slash);
    const NewItemPlaces places =
        layered
            ? layeredNewItemPlaces(m_program.layers(), gameFolder, m_program.paths().proItemMsgFile)
            : folderNewItemPlaces(fromFsPath(toFsPath(document.path()).parent_path()),
                                  m_program.paths().proItemMsgFile);
    const NewItem made = createItem(document.bytesAsRead(), name, description, places);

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

} // namespace pw::ui
