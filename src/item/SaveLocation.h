#pragma once

#include "common/VirtualFs.h"
// The text files' part, which callers of this one use as well.
#include "text/TextSaveLocation.h"

#include <string>

// Where edits of items read from a data archive go: loose files in the mod's
// folders, which the game reads before the archive's copies. The archive
// itself is never written.

namespace pw {

// The default of the setting "Save folder for archived items" for the items
// of `archive` (the archive file's path): the items folder of the usual mod
// layout beside it, "<folder of the archive>/data/proto/items" (platform
// separators; "data/proto/items" for an archive named without a folder).
std::string defaultArchivedItemsFolder(const std::string& archive);

// The folder items read from `item`'s archive are saved to: `saveFolder` (the
// setting), or when that is empty the kind's folder of the usual mod layout
// beside the archive: "<folder of the archive>/data/proto/items" for an item,
// ".../proto/critters" for a prototype of proto/critters (its folder inside
// the archive says which), and so on. Pure: looks at no file.
std::string archivedItemsSaveFolder(const ArchivePath& item, const std::string& saveFolder);

// The loose path an item read from `item` (a path inside an archive) is saved
// to: archivedItemsSaveFolder + separator + the item's file name as the path
// spells it. Pure: looks at no file.
std::string looseItemPath(const ArchivePath& item, const std::string& saveFolder);

// Where a save of the item read from `itemFile` goes: the file itself, or for
// one read from an archive its loose path (looseItemPath), whose folders are
// created. Throws FileError when a folder cannot be created, and when a
// loose copy is there already (name matched ignoring case where the file
// system does not): it may hold edits that the archive's bytes would replace.
std::string itemFileToWrite(const std::string& itemFile, const std::string& saveFolder);

} // namespace pw
