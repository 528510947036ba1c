/*
 * Splits text into lines and puts breaks back, counting CR LF as one break throughout. All of it
 * works on text in memory except loadTextLines, which resolves the name, reads the file and hands
 * the bytes to splitLines.
 */
#include "text/TextLines.h"

#include "common/FileIo.h"
#include "text/TextFile.h"

namespace pw {

std::vector<std::string> splitLines(std::string_view content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t brk = content.find_first_of("\r\n", start);
        if (brk == std::string_view::npos) {
            lines.emplace_back(content.substr(start));
            break;
        }
        lines.emplace_back(content.substr(start, brk - start));
        start = brk + 1;
        // Skips the LF of a CR LF pair, or "a\r\nb" would gain an empty line in the middle.
        if (content[brk] == '\r' && start < content.size() && content[start] == '\n')
            ++start;
    }
    return lines;
}

std::string_view lineBreakNear(std::string_view text, std::size_t pos) {
    // A backward search lands on the LF of a pair and a forward one on its CR, so the neighbour on
    // either side is checked. It looks in the whole text, so a `pos` between CR and LF still gives
    // CR LF.
    auto breakAt = [&](std::size_t i) -> std::string_view {
        if (text[i] == '\n')
            return i > 0 && text[i - 1] == '\r' ? "\r\n" : "\n";
        return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
    };
    std::size_t before = text.substr(0, pos).find_last_of("\r\n");
    if (before != std::string_view::npos)
        return breakAt(before);
    std::size_t after = text.find_first_of("\r\n", pos);
    return after != std::string_view::npos ? breakAt(after) : "\r\n";
}

std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += lineBreak;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string newLastLine(std::string_view text, std::string_view line) {
    const std::string_view lineBreak = lineBreakNear(text, text.size());
    const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    std::string out;
    // For the line "c", the text "a\nb" gives "\nc" and "a\nb\n" gives "c\n".
    if (!text.empty() && !endsWithBreak)
        out += lineBreak;
    out += line;
    if (endsWithBreak)
        out += lineBreak;
    return out;
}

std::vector<std::string> loadTextLines(const std::string& path) {
    return splitLines(readTextFile(resolveFileName(path)));
}

} // namespace pw
