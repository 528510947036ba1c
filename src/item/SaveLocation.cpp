#include "item/SaveLocation.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "item/RecordType.h"

namespace pw {

namespace {

// The folder name of the kind of prototype whose folder `inner` (a path
// inside an archive) is or lies in: "critters" for proto/critters/00000001.pro;
// "items" for any other, as items may lie anywhere.
std::string kindFolderName(std::string_view inner) {
    while (!inner.empty() && (inner.back() == '/' || inner.back() == '\\'))
        inner.remove_suffix(1);
    const RecordType* record = recordTypeOfFolder(inner);
    const auto cut = inner.find_last_of("/\\");
    if (!record && cut != std::string_view::npos)
        record = recordTypeOfFolder(inner.substr(0, cut));
    const std::string_view folder = (record ? *record : kItemRecord).gameFolder;
    return std::string(folder.substr(folder.find('/') + 1));
}

} // namespace

std::string defaultArchivedItemsFolder(const std::string& archive) {
    return dataFolderBeside(archive) + kPathSeparator + "proto" + kPathSeparator + "items";
}

std::string archivedItemsSaveFolder(const ArchivePath& item, const std::string& saveFolder) {
    if (!saveFolder.empty())
        return saveFolder;
    return dataFolderBeside(item.archive) + kPathSeparator + "proto" + kPathSeparator +
           kindFolderName(item.inner);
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
