#pragma once

#include "item/ItemListing.h"

#include <optional>
#include <string>
#include <vector>

namespace pw {

// One item file of a listing that merges a loose folder with a folder inside
// a data archive.
struct MergedItemFile {
    std::string fileName; // as the folder or the archive spells it
    std::string path;     // where to read it: the loose file or the archived one
    bool archived = false;
};

// The item files ("*.pro") of `looseDirectory` and of `archivedDirectory` (a
// folder inside an archive, VirtualFs.h) together, as the game takes them:
// every loose file, then each archived one that no loose file of the same
// name, ignoring ASCII case, overrides. Loose files come in the file system's
// order, archived ones in the archive's. A folder that does not exist adds
// nothing, and no loose folder adds no loose file; a damaged archive throws
// its ArchiveError.
std::vector<MergedItemFile> mergedItemFiles(const std::optional<std::string>& looseDirectory,
                                            const std::string& archivedDirectory);

// One entry of the merged listing: the entry as ItemListing gives it, where
// its file is read from, and whether that is the archive's copy.
struct MergedListEntry {
    ItemListEntry entry;
    std::string path;
    bool archived = false;
};

// The filling pass of a merged listing, one file at a time, with one read of
// `proItemMsgFile` (its name resolved ignoring case; it may lie in an archive)
// at the first name needed. Entry texts and errors are those of ItemListing.
class MergedItemListing {
  public:
    explicit MergedItemListing(std::string proItemMsgFile);

    MergedListEntry entry(const MergedItemFile& file, bool fileNamesOnly);

  private:
    ItemListing m_names; // only its names: the directory is not used
};

// A whole merged listing in one call, in the order of mergedItemFiles.
std::vector<MergedListEntry> listMergedItemFiles(const std::string& looseDirectory,
                                                 const std::string& archivedDirectory,
                                                 const std::string& proItemMsgFile,
                                                 bool fileNamesOnly);

} // namespace pw
