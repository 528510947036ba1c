#pragma once

// What the POSIX and the Windows implementations of FileIo.h share; not for
// use outside src/common.

#include "common/FileIo.h"

#include <cstddef>
#include <string>

namespace pw::fileio {

// The folder part of `path` ("." when it has none) and the name after it.
// Windows takes "\" and "/" alike as separators.
std::string parentOf(const std::string& path);
std::string nameOf(const std::string& path);

// The message for an errno value, as ioErrorText gives it on POSIX.
std::string errnoText(int err, const std::string& path);

// Whether `path` names an existing folder.
bool isDirectory(const std::string& path);

// Reads at most `maxBytes` from the start of the file at `path`, calling
// `onBlock` (when given) after each block; readFile and readFileHead use it.
// Each platform has its own.
std::string readUpTo(const std::string& path, std::size_t maxBytes, const BlockVisitor& onBlock);

// Throws the FileError of the system error `err` (see ioErrorText) for `path`.
[[noreturn]] void fail(int err, const std::string& path);

} // namespace pw::fileio
