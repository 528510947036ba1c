#pragma once

// What the POSIX and the Windows implementations of FileIo.h share; not for
// use outside src/common.

#include "common/FileIo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pw::fileio {

// The real-file halves of FileIo.h, one per platform: FileIo.cpp sends a path
// here unless it passes through an archive (see VirtualFs.h).
std::string readRealUpTo(const std::string& path, std::size_t maxBytes);
void scanReal(const std::string& path, const BlockScanner& scan);
void writeRealSafely(const std::string& path, std::string_view bytes,
                     const FileExpectation* expected);
std::string resolveRealName(const std::string& path);
// The platform's halves of PreparedFile and syncFileSystems.
std::unique_ptr<PreparedFile::State, void (*)(PreparedFile::State*)>
prepareReal(const std::string& path, std::string_view bytes);
void replaceReal(PreparedFile::State& state, const FileExpectation* expected);

// Whether `name` is a temporary file of a replacement whose program is gone
// (see leftoverTemporaryFiles), `path` being where it lies.
bool isLeftoverTemporary(const std::string& name, const std::string& path);
void syncReal(const std::vector<std::string>& paths);

// What tells one state of a regular file from another: a rewrite changes at
// least one of these (the size, the modification time, or on POSIX the
// inode and change time that a rename or a rewrite in place sets).
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    std::uint64_t identity = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of `path` when it names a regular file (a link is followed);
// nothing for a folder, a device, a pipe or a path that does not exist.
std::optional<FileStamp> regularFileStamp(const std::string& path);

// Reads at most `length` bytes of a regular file from `offset` on; fewer when
// the file ends before. Throws FileError with the texts of ioErrorText.
std::string readRealAt(const std::string& path, std::uint64_t offset, std::size_t length);

// What FileIo.cpp asks the virtual file system (VirtualFs.cpp): the archive
// `path` passes through, and the bytes it names there (all of them, or the
// first `maxBytes`). Nothing for an ordinary path; the reader throws
// FileError with the I/O texts for a missing file or a folder inside the
// archive, and ArchiveError for a damaged archive.
std::optional<std::string> archiveHolding(const std::string& path);
std::optional<std::string> readArchived(const std::string& path, std::size_t maxBytes);
// The unpacked size of the file `path` names inside an archive, with the
// same errors; nothing for an ordinary path.
std::optional<std::uint64_t> archivedSize(const std::string& path);

// The folder part of `path` ("." when it has none) and the name after it.
// Windows takes "\" and "/" alike as separators, and a drive ("C:name") ends
// the folder part too.
std::string parentOf(const std::string& path);
std::string nameOf(const std::string& path);

// `name` in the folder of `path`: the text of `path` up to its name, then
// `name`, so that a root ("/x", "\\x") or a drive ("C:x") stays as written.
std::string besidePath(const std::string& path, const std::string& name);

// The longest start of `name` that takes at most `room` units of a file
// name: bytes on POSIX, UTF-16 units on Windows. It ends between two
// characters, never inside one.
std::string fittedName(const std::string& name, std::size_t room);

// The longest file name the systems take: 255 bytes (POSIX), 255 UTF-16
// units (Windows).
inline constexpr std::size_t kMaxNameLength = 255;

// The real-file halves of fileSize and removeFile, with their errors.
std::uint64_t realFileSize(const std::string& path);
void removeRealFile(const std::string& path);

// The message for an errno value, as ioErrorText gives it on POSIX.
std::string errnoText(int err, const std::string& path);

// Whether `path` names an existing folder.
bool isDirectory(const std::string& path);

// Reads at most `maxBytes` from the start of the file at `path`; readFile and
// readFileHead use it. Each platform has its own.
std::string readUpTo(const std::string& path, std::size_t maxBytes);

// Throws the FileError of the system error `err` (see ioErrorText) for `path`.
[[noreturn]] void fail(int err, const std::string& path);

} // namespace pw::fileio
