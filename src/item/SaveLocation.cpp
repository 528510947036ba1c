/*
 * Works out where a changed item is saved when it was read from a data archive. The first three
 * functions build on each other and only put paths together; itemFileToWrite uses them, then looks
 * at the disk and creates folders.
 */
#include "item/SaveLocation.h"

#include "common/Error.h"
#include "common/FileIo.h"

namespace pw {

std::string defaultArchivedItemsFolder(const std::string& archive) {
    return dataFolderBeside(archive) + kPathSeparator + "proto" + kPathSeparator + "items";
}

std::string archivedItemsSaveFolder(const ArchivePath& item, const std::string& saveFolder) {
    return saveFolder.empty() ? defaultArchivedItemsFolder(item.archive) : saveFolder;
}

std::string looseItemPath(const ArchivePath& item, const std::string& saveFolder) {
    return looseFileIn(archivedItemsSaveFolder(item, saveFolder), item);
}

std::string itemFileToWrite(const std::string& itemFile, const std::string& saveFolder) {
    auto archived = findArchive(itemFile);
    if (!archived)
        return itemFile;
    std::string loose = looseItemPath(*archived, saveFolder);
    // A loose copy made earlier holds work the archive's bytes would overwrite.
    std::string existing = resolveFileName(loose);
    if (pathKind(existing) != PathKind::None)
        throw FileError("A loose copy of this item is there already, and the game reads it "
                        "instead of the archive's. Open that file to change the item",
                        existing);
    // Done after the check, so that a refused save leaves no new folders. The file itself is left
    // for the caller to write.
    createFoldersOf(loose);
    return loose;
}

} // namespace pw
