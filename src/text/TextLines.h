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

// The line break a text uses near `pos`: the one before it, else the first
// after it, else CR LF.
std::string_view lineBreakNear(std::string_view text, std::size_t pos);

// `text` with each of its line breaks (CR LF, lone CR, lone LF) written as `lineBreak`.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak);

// What to add at the end of `text` so that `line` becomes its new last line,
// in the text's own style: its line break (lineBreakNear), in front of the
// line when the text does not end with one (an empty text needs none), and
// behind it when the text does, so that an LF file stays LF and a file
// without a final break keeps none.
std::string newLastLine(std::string_view text, std::string_view line);

} // namespace pw
