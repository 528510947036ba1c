// List files of arbitrary content: the entries, joined back with the line
// breaks that stand between them in the content, give the content again, and
// no entry holds a line break. Reading the file gives the same entries.
#include "FuzzSupport.h"

#include "text/ListFile.h"
#include "text/TextLines.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const auto lines = pw::splitLines(content);

    std::size_t at = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        fuzz::check(line.find_first_of("\r\n") == std::string::npos, "an entry holds a break");
        fuzz::check(content.compare(at, line.size(), line) == 0, "an entry is not the content");
        at += line.size();
        if (at == content.size()) {
            fuzz::check(n + 1 == lines.size(), "entries after the end of the content");
            break;
        }
        // CR LF is one break; a CR or an LF alone is one too.
        if (content.compare(at, 2, "\r\n") == 0)
            at += 2;
        else if (content[at] == '\r' || content[at] == '\n')
            ++at;
        else
            fuzz::fail("an entry ends before its line does");
    }
    fuzz::check(at == content.size(), "content left over after the last entry");

    const std::string path = fuzz::putFile("items.lst", content);
    fuzz::check(pw::loadListFile(path) == lines, "loadListFile differs from splitLines");
    return 0;
}
