#pragma once

#include <cstddef>
#include <string>

namespace pw {

// Items are at most a few hundred bytes; anything far larger is no item file,
// and reading it whole (or inflating it out of an archive) would only cost
// memory.
inline constexpr std::size_t kMaxItemFileSize = 64 * 1024;

// The bytes of the item file at `path`, which may pass through a data archive.
// A file larger than kMaxItemFileSize is refused before it is read (an
// archived one before it is inflated) with Error("\"<path>\" is not an item
// file: it has <n> bytes, more than the 65536 an item file may have"). Read
// failures throw as readFile does (FileError with the I/O text, ArchiveError).
std::string readItemFile(const std::string& path);

} // namespace pw
