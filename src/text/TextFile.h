#pragma once

#include <string>
#include <string_view>

namespace pw {

// Whole-file reading and writing of the game's text files where a failure must
// name the file: Error("Cannot open file \"<path>\". <reason>"), the reason
// being the I/O text ("File not found", "File access denied", ...). Callers
// pass a name already resolved with resolveFileName.

std::string readTextFile(const std::string& path);

// Replaces the content of `path` through a temporary file and a rename; on a
// failure the file keeps its old content.
void writeTextFile(const std::string& path, std::string_view bytes);

} // namespace pw
