#pragma once

#include "common/Archive.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The read-only virtual file system: a path may pass through a data archive
// as if the archive were a folder, "<game>/master.dat/proto/items/00000001.pro".
// readFile, readFileHead and resolveFileName of FileIo.h take such paths, so
// every reader of the core does; writeFileSafely refuses them.
//
// Which part of a path is an archive: the first part followed by a separator
// whose name ends in ".dat" ignoring case and that is an existing regular
// file. A path without such a part is an ordinary path and goes to the file
// system exactly as before (a folder named "x.dat" stays a folder); a regular
// ".dat" file that is no archive gives the archive's error instead of "Invalid
// filename". The test is a plain scan of the path's text first, so ordinary
// paths cost no extra system call. Inside the archive "/" and "\" both
// separate folders and letter case is ignored (ASCII).
//
// An archive's directory is read once and kept, shared by every path through
// it, while the archive's size, modification time and (on POSIX) inode and
// change time stay the same; a damaged directory's error is kept the same way.

namespace pw {

// A path split where it enters an archive.
struct ArchivePath {
    std::string archive; // the archive file's path
    std::string inner;   // the rest, after the separator; empty for the archive's root
};

// Where `path` enters an archive; nothing for an ordinary path.
std::optional<ArchivePath> findArchive(const std::string& path);

enum class PathKind { None, File, Folder };

// What `path` names: a file, a folder (an archive's folder or root counts as
// one), or nothing. Through an archive that cannot be read it throws its error.
PathKind pathKind(const std::string& path);

// Fails with "Cannot open folder "<directory>". <why>" unless `directory`
// is a folder (on disk or in an archive).
void requireFolder(const std::string& directory);

// One entry of a folder inside an archive.
struct ArchivedName {
    std::string name; // as the archive spells it
    bool folder = false;
};

// The files and folders of `directory` when it lies inside an archive, in the
// order of the archive's directory; an empty list when the archive has no
// such folder; nothing when `directory` is an ordinary path. A directory
// naming the archive file itself ("<game>/master.dat") lists its root. Throws
// ArchiveError for a damaged archive, FileError when it cannot be read.
std::optional<std::vector<ArchivedName>> archivedFolderEntries(const std::string& directory);

// The directory of the archive file at `path` (any name), from the cache.
// Throws ArchiveError for a damaged archive, FileError when `path` is no
// readable regular file.
std::shared_ptr<const Archive> openArchive(const std::string& path);

// The bytes of `entry` of `archive` (opened with openArchive), or the first
// `maxBytes`. Throws ArchiveError, or FileError when the archive cannot be read.
std::string readArchiveEntry(const Archive& archive, const ArchiveEntry& entry,
                             std::size_t maxBytes = static_cast<std::size_t>(-1));

// Forgets every cached directory (tests, fuzzers).
void clearArchiveCache();

// How many archive directories have been read from disk since the start.
std::size_t archiveDirectoryReads();

} // namespace pw
