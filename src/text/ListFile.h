#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The lines of a text, split at CR LF, at a lone CR and at a lone LF. A break
// after the last line adds no entry; an empty line between others is an entry.
std::vector<std::string> splitLines(std::string_view content);

// The lines of the list file at `path` (its name resolved ignoring case), in
// file order: line i names picture number i. Throws
// Error("Cannot open file \"<path>\". <reason>") when it cannot be read.
std::vector<std::string> loadListFile(const std::string& path);

} // namespace pw
