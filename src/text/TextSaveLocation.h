#pragma once

#include "common/VirtualFs.h"

#include <string>

// Where text files read from a data archive are read and saved: their loose
// copies below the mod's data folder, which the game reads before the
// archive's copies. The archive itself is never written. The items' part is
// item/SaveLocation.h, which builds on the first three functions here.

namespace pw {

// The mod's data folder beside `archive` (the archive file's path), where the
// game reads loose files: "<folder of the archive>/data" (platform
// separators; "data" for an archive named without a folder). Pure.
std::string dataFolderBeside(const std::string& archive);

// `folder` + separator + the file name `file` has inside its archive, as its
// path spells it; no separator is doubled. Pure: looks at no file.
std::string looseFileIn(const std::string& folder, const ArchivePath& file);

// Creates the folders `file` is written into; none inside an archive, where
// the write itself is refused with its own message. Throws FileError naming
// a folder that cannot be created.
void createFoldersOf(const std::string& file);

// The loose folder for a text file read from `textFile` (a path inside an
// archive, such as ".../master.dat/text/english/game/pro_item.msg"): the
// folder it has inside the archive, placed below the mod's data folder. That
// data folder is `saveFolder` (the setting "Save folder for archived items")
// without its last two parts when it ends in "proto" and "items" (ignoring
// case; the usual layout, and the default when `saveFolder` is empty),
// otherwise dataFolderBeside the archive, where the game looks. Pure: looks
// at no file.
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
