// "New from this...": a new record of the shown one's type made from it.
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

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pw::ui {

void TmainWindow::newButtonClick() {
    // From its bytes as on disk, after the question about unsaved changes:
    // the name asked, the next ID of its folder's list (items.lst,
    // critters.lst, ...), its name in its type's message file and its line
    // in the list, written together; then the new record is shown.
    if (!m_program.document().isOpen() || !maybeSaveChanges())
        return;
    const RecordDocument& document = m_program.document();
    const RecordType& record = document.recordType();
    // The item pages show an item's texts; another type's are the document's.
    const bool item = document.isItem();
    const QString noun = QString::fromLatin1(record.noun);
    const QString label = QStringLiteral("Name of the new %1:").arg(noun);
    const auto typed = askText(this, QStringLiteral("New %1").arg(noun), label,
                               item ? m_form->nameField->text() : toUi(document.name()));
    if (!typed)
        return;
    const std::string name = fromUi(*typed, label);
    const std::string description =
        item ? fromUi(plainTextOf(m_form->descField), labelOf(m_form->descField))
             : document.description();

    // Where the game looks: through the layers into the top loose folder; a
    // plain folder in place; an archive's folder beside the archive.
    const std::string gamePath = document.gamePath();
    const bool layered = !m_program.layers().empty() && !gamePath.empty();
    const auto slash = gamePath.find_last_of("/\\");
    const std::string gameFolder =
        slash == std::string::npos ? std::string() : gamePath.substr(0, slash);
    const std::string& messages = m_program.paths().*record.messagePath;
    const NewItemPlaces places =
        layered ? layeredNewItemPlaces(m_program.layers(), gameFolder, messages, record)
                : folderNewItemPlaces(fromFsPath(toFsPath(document.path()).parent_path()), messages,
                                      record);
    const NewItem made = createItem(document.bytesAsRead(), name, description, places);

    const std::string madeGamePath = layered
                                         ? (gameFolder.empty() ? std::string() : gameFolder + "/") +
                                               fromFsPath(toFsPath(made.file).filename())
                                         : std::string();
    // Names are read from the message file as written from now on.
    const std::string messagesGamePath =
        std::string(kProItemMsg.gameFolder) + "/" + std::string(record.messageFile);
    m_program.setMessageFile(record, layered ? layeredFilePath(m_program.layers(), messagesGamePath)
                                             : textFileToRead(messages, std::string()));
    m_windows.open.requestListing();
    m_program.openItem(made.file, madeGamePath);
    showOpenedItem();
    const QFileInfo written(pathToUi(made.file));
    showStatus(QStringLiteral("Made %1 in %2")
                   .arg(written.fileName(), QDir::toNativeSeparators(written.path())));
}

} // namespace pw::ui
