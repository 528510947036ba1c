/*
 * Builds a new record from a copied prototype and registers it in its type's list and message
 * file. Two functions work out the paths, one for a layered game and one for a folder that may lie
 * in an archive, and createItem works from their result. It takes both locks, reads the list and
 * the messages, derives ID, file name and text ID from them, and stages three files in one
 * FileCommit. The numbers depend on what the files hold, so none may be chosen before the locks
 * are held.
 */
#include "item/NewItem.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileCommit.h"
#include "common/FileIo.h"
#include "common/FileLock.h"
#include "common/VirtualFs.h"
#include "item/ItemBytes.h"
#include "item/ItemsList.h"
#include "item/SaveLocation.h"
#include "text/MessageEdit.h"
#include "text/MessageFile.h"
#include "text/NameKeys.h"
#include "text/TextFile.h"
#include "text/TextFilePaths.h"
#include "text/TextLines.h"

#include <cstdio>
#include <unordered_set>

namespace pw {
namespace {

// What a file holds now, nothing when it is not there.
std::optional<std::string> bytesOf(const std::string& path) {
    // Anything but a plain file at the resolved path, a folder included, counts as not there.
    const std::string resolved = resolveFileName(path);
    if (pathKind(resolved) != PathKind::File)
        return std::nullopt;
    return readTextFile(resolved);
}

// Compares the key with the content of each group in turn, whatever the group's role, so a text
// that happens to equal the key also counts; at worst a usable hundred is skipped.
bool holdsKey(std::string_view messages, std::string_view key) {
    const std::string_view bytes = msgReadableBytes(messages);
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(bytes, pos)) {
        if (group->content == key)
            return true;
        pos = group->end;
    }
    return false;
}

// Pads to at least eight digits, so 12 gives "00000012.pro"; the 32 bytes hold even the longest
// 64-bit number with its sign, suffix and terminator.
std::string fileNameOf(std::int64_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%08lld.pro", static_cast<long long>(number));
    return name;
}

} // namespace

NewItemPlaces layeredNewItemPlaces(const GameLayers& layers, const std::string& gameFolder,
                                   const std::string& messageFile, const RecordType& record) {
    const std::string list = gameFolder.empty() ? std::string(record.listFile)
                                                : gameFolder + "/" + std::string(record.listFile);
    // Filled by position in the order NewItemPlaces declares: five strings in a row, so a swapped
    // read and save path would still compile.
    return {layers.savePath(gameFolder),
            layeredFilePath(layers, list),
            layers.savePath(list),
            messageFile,
            layers.savePath(std::string(kProItemMsg.gameFolder) + "/" +
                            std::string(record.messageFile)),
            true};
}

NewItemPlaces folderNewItemPlaces(const std::string& folder, const std::string& messageFile,
                                  const RecordType& record) {
    const std::string list = resolveFileName(joinPath(folder, std::string(record.listFile)));
    auto archived = findArchive(folder + kPathSeparator);
    if (!archived)
        return {folder, list, list, messageFile, resolveFileName(messageFile), false};
    // The game reads loose copies before the archive's: new files go there.
    const std::string loose = archivedItemsSaveFolder(*archived, std::string());
    const std::string looseList = joinPath(loose, std::string(record.listFile));
    // Looked up apart from the folder, since the message file may be loose while the records are
    // archived; it is then written in place.
    const auto archivedMessages = findArchive(messageFile);
    return {loose,
            preferLoose(looseList, list),
            resolveFileName(looseList),
            textFileToRead(messageFile, std::string()),
            archivedMessages ? resolveFileName(looseTextFile(*archivedMessages, std::string()))
                             : resolveFileName(messageFile),
            true};
}

NewItem createItem(std::string_view source, const std::string& name, const std::string& description,
                   const NewItemPlaces& places, bool dryRun) {
    checkMessageText(name, "name");
    checkMessageText(description, "description");
    std::string bytes(source);
    const RecordType& record = recordTypeOf(bytes, "the prototype copied");
    const FieldSpec& idField = fieldSpec(record.idField);

    // Held from the reads to the renames, the list's first: two programs
    // making items in one folder take turns, the second counting the first's.
    const FileLock listLock(resolveFileName(places.listSaveFile));
    // The fixed order, list before messages, keeps two runs from each holding one lock while
    // waiting for the other.
    const FileLock messagesLock(resolveFileName(places.proItemMsgSaveFile));
    const std::string listRead = resolveFileName(places.listFile);
    const std::string list = readTextFile(listRead);
    const std::vector<std::string> listed = itemsListNames(list);
    // The new name becomes the list's last line and the ID is that line's number: after 531 names
    // it is 532.
    const auto id = static_cast<std::int64_t>(listed.size()) + 1;
    // The division keeps ID x 100 within 32 bits: the largest ID it lets through, 21474836, gives
    // text ID 2147483600. The ID field may set a lower limit.
    if (id > 2147483647 / 100 || id > idField.max())
        throw Error("The list \"" + places.listFile + "\" has no room for another " +
                    std::string(record.noun));

    std::unordered_set<std::string> taken;
    for (const auto& listedName : listed)
        taken.insert(lowerAscii(listedName));
    std::int64_t number = id;
    std::string fileName = fileNameOf(number);
    // Both places count: a listed name whose file is missing, and a file or folder on disk that no
    // line lists.
    auto isTaken = [&](const std::string& candidate) {
        return taken.count(lowerAscii(candidate)) ||
               pathKind(resolveFileName(joinPath(places.itemsFolder, candidate))) != PathKind::None;
    };
    // Only the file name moves on, not the ID. With 11 names listed and 00000012.pro already in
    // the folder, the record gets ID 12 in 00000013.pro.
    while (isTaken(fileName))
        fileName = fileNameOf(++number);

    const std::string messagesRead = resolveFileName(places.proItemMsgFile);
    const std::string messages = readTextFile(messagesRead);
    // Kept in 64 bits so that stepping past the 32-bit limit cannot overflow; the limit is tested
    // before each narrowing cast. For ID 12 the search starts at 1200, and a key 1200 or 1201
    // already present moves it to 1300. The + 1 leaves room for the description's key.
    std::int64_t textId = id * 100;
    while (textId + 1 <= 2147483647 &&
           (holdsKey(messages, record.nameKey(static_cast<std::int32_t>(textId))) ||
            holdsKey(messages, record.descriptionKey(static_cast<std::int32_t>(textId)))))
        textId += 100;
    if (textId + 1 > 2147483647)
        throw Error(std::string(record.messageFile) + " \"" + places.proItemMsgFile +
                    "\" has no free text ID left");

    // Only these two fields are changed; the rest of the copy keeps the source's values.
    writeFieldValue(bytes, idField, id);
    writeFieldValue(bytes, fieldSpec(record.textIdField), textId);
    const MessageChange texts[] = {
        {record.nameKey(static_cast<std::int32_t>(textId)), name, "name", true},
        {record.descriptionKey(static_cast<std::int32_t>(textId)), description, "description",
         true}};
    const std::string newMessages = editMessages(messages, texts);
    const std::string newList = list + newLastLine(list, fileName);

    NewItem made{joinPath(places.itemsFolder, fileName), static_cast<std::int32_t>(id),
                 static_cast<std::int32_t>(textId)};
    // What each file held as read here, which it must still hold at its rename.
    auto asRead = [](const std::string& save, const std::string& read, const std::string& bytes) {
        // When the file saved is the one read, the bytes in hand are used, since a second read
        // could hide a change made in between. A separate save file is compared with its own
        // content, or with nothing when it does not exist yet.
        return resolveFileName(save) == read ? std::optional<std::string>(bytes) : bytesOf(save);
    };
    // In an order that a crash at any point leaves the game consistent: a
    // file no list names is not loaded, names of a text ID no item has are
    // not shown; the list line that makes the game load the item comes last.
    FileCommit files;
    // The empty expectation means that no file may be there, in keeping with the search for a free
    // name above.
    files.stage(made.file, bytes, std::nullopt, places.makeFolders);
    files.stage(places.proItemMsgSaveFile, newMessages,
                asRead(places.proItemMsgSaveFile, messagesRead, messages), places.makeFolders);
    files.stage(places.listSaveFile, newList, asRead(places.listSaveFile, listRead, list),
                places.makeFolders);
    // A dry run has passed the same checks and staging by now and leaves out only this step.
    if (!dryRun)
        files.run();
    return made;
}

} // namespace pw
