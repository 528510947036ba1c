#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The lines of a text, split at CR LF, at a lone CR and at a lone LF. A break
// after the last line adds no entry; an empty line between others is an entry.
std::vector<std::string> splitLines(std::string_view content);

// The lines of the text file at `path` (its name resolved ignoring case), as
// splitLines gives them. Throws Error("Cannot open file \"<path>\". <reason>")
// when it cannot be read.
std::vector<std::string> loadTextLines(const std::string& path);

} // namespace pw
