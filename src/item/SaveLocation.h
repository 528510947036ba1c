#pragma once

#include "common/VirtualFs.h"

#include <string>

// Where edits of files read from a data archive go: loose files in the mod's
// folders, which the game reads before the archive's copies. The archive
// itself is never written.

namespace pw {

// The default of the setting "Save folder for archived items" for the items
// of `archive` (the archive file's path): the items folder of the usual mod
// layout beside it, "<folder of the archive>/data/proto/items" (platform
// separators; "data/proto/items" for an archive named without a folder).
std::string defaultArchivedItemsFolder(const std::string& archive);

// The folder items read from `item`'s archive are saved to: `saveFolder` (the
// setting), or its default when that is empty. Pure: looks at no file.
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

// The loose folder for a text file read from `textFile` (a path inside an
// archive, such as ".../master.dat/text/english/game/pro_item.msg"): the
// folder it has inside the archive, placed below the mod's data folder. That
// data folder is `saveFolder` without its last two parts when it ends in
// "proto" and "items" (ignoring case; the usual layout, and the default when
// `saveFolder` is empty), otherwise "<folder of the archive>/data", where the
// game looks. Pure: looks at no file.
std::string looseTextFolder(const ArchivePath& textFile, const std::string& saveFolder);

// looseTextFolder + separator + the text file's name as the path spells it.
std::string looseTextFile(const ArchivePath& textFile, const std::string& saveFolder);

// Gives `looseFile` the bytes of `archivedFile`, byte for byte, unless a file
// or folder is there already (its name matched ignoring case where the file
// system does not); creates the folders it needs. Call it before the first
// change of a loose pro_item.msg, so that the copy starts as the archive's.
// Returns whether it wrote the copy. Throws Error: "Cannot open file
// \"<archivedFile>\". <reason>" (the reason may be the archive's error), or "Cannot write file
// \"<looseFile>\". <reason>" (also when `looseFile` lies inside an archive).
bool copyOutOfArchive(const std::string& archivedFile, const std::string& looseFile);

// The text file to read for the configured `file`: the file itself, or for
// one inside an archive its loose copy (looseTextFile) when that exists, as
// the game reads it.
std::string textFileToRead(const std::string& file, const std::string& saveFolder);

// The text file a change of the configured `file` is written to: the file
// itself, or for one inside an archive its loose copy, made from the
// archive's bytes first when it is not there yet (copyOutOfArchive).
std::string textFileToWrite(const std::string& file, const std::string& saveFolder);

// The file to read when a loose copy may override an archived one:
// `loosePath` when a file is there (name matched ignoring case where the file
// system does not), otherwise `archivedPath`.
std::string preferLoose(const std::string& loosePath, const std::string& archivedPath);

} // namespace pw
