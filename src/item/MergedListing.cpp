/*
 * Joins the item files of a loose folder and of an archive folder into one list, then gives each
 * file its entry text. mergedItemFiles only gathers names and settles which copy of a file stands;
 * MergedItemListing::entry later reads from the path settled there, so the choice is made once.
 * listMergedItemFiles runs both passes in turn.
 */
#include "item/MergedListing.h"

#include "common/AsciiText.h"
#include "common/FileIo.h"
#include "item/RecordType.h"

#include <unordered_set>
#include <utility>

namespace pw {
std::vector<MergedItemFile> mergedItemFiles(const std::optional<std::string>& looseDirectory,
                                            const std::string& archivedDirectory) {
    std::vector<MergedItemFile> files;
    std::unordered_set<std::string> loose;
    if (looseDirectory) {
        for (auto& name : itemFileNames(*looseDirectory)) {
            loose.insert(lowerAscii(name));
            // The key and the path both need the name, so they are made before it is moved into
            // the record.
            std::string path = joinPath(*looseDirectory, name);
            files.push_back({std::move(name), std::move(path), false});
        }
    }
    for (auto& name : itemFileNames(archivedDirectory)) {
        if (loose.count(lowerAscii(name)))
            continue; // the loose copy wins, as in the game
        std::string path = joinPath(archivedDirectory, name);
        files.push_back({std::move(name), std::move(path), true});
    }
    return files;
}

MergedItemListing::MergedItemListing(std::string proItemMsgFile)
    : m_names(std::string(), std::move(proItemMsgFile)) {}

MergedListEntry MergedItemListing::entry(const MergedItemFile& file, bool fileNamesOnly) {
    // The text starts as the plain file name, so a call for file names alone returns without
    // opening the file.
    MergedListEntry result{{file.fileName, file.fileName}, file.path, file.archived};
    if (fileNamesOnly)
        return result;
    // As ItemListing::entry, from the file's own path.
    const std::string head = readFileHead(file.path, kListingHeadSize);
    const auto textId = kItemRecord.textId(head);
    // A head that gives no text ID leaves the name part empty: the text is then " - " and the file
    // name.
    result.entry.text = (textId ? m_names.nameOf(*textId) : std::string()) + " - " + file.fileName;
    return result;
}

std::vector<MergedListEntry> listMergedItemFiles(const std::string& looseDirectory,
                                                 const std::string& archivedDirectory,
                                                 const std::string& proItemMsgFile,
                                                 bool fileNamesOnly) {
    MergedItemListing listing(proItemMsgFile);
    std::vector<MergedListEntry> entries;
    for (const auto& file : mergedItemFiles(looseDirectory, archivedDirectory))
        entries.push_back(listing.entry(file, fileNamesOnly));
    return entries;
}

} // namespace pw
