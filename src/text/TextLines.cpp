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
        if (content[brk] == '\r' && start < content.size() && content[start] == '\n')
            ++start;
    }
    return lines;
}

std::vector<std::string> loadTextLines(const std::string& path) {
    return splitLines(readTextFile(resolveFileName(path)));
}

} // namespace pw
