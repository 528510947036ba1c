#pragma once

#include <string>
#include <vector>

namespace pw {

// The lines of the list file at `path` (its name resolved ignoring case), in
// file order: line i names picture number i. Throws
// Error("Cannot open file \"<path>\". <reason>") when it cannot be read.
std::vector<std::string> loadListFile(const std::string& path);

} // namespace pw
