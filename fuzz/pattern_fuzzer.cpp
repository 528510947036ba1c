// extract's patterns against archive names, both of arbitrary text (the input
// split at its first zero byte): the matcher agrees with a regular expression
// made from the pattern as the patterns are described, "*" and "?" within
// one folder's name, "**" across folders, "**/" also no folder at all, "\"
// and "/" alike, letter case ignored.
#include "FuzzSupport.h"

#include "common/ArchiveExtract.h"
#include "common/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>

namespace {

std::string normalized(std::string_view text) {
    std::string out;
    for (char c : text)
        out += c == '\\' ? '/' : pw::lowerAscii(c);
    return out;
}

std::string regexOf(const std::string& pattern) {
    std::string re;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*' && i + 1 < pattern.size() && pattern[i + 1] == '*') {
            ++i;
            if (i + 1 < pattern.size() && pattern[i + 1] == '/') {
                ++i;
                re += "(?:[\\s\\S]*/)?";
            } else {
                re += "[\\s\\S]*";
            }
        } else if (c == '*') {
            re += "[^/]*";
        } else if (c == '?') {
            re += "[^/]";
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            re += hex;
        }
    }
    return re;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    if (zero == std::string::npos)
        return 0;
    const std::string pattern = input.substr(0, zero);
    const std::string name = input.substr(zero + 1);
    // The expression backtracks, the more the more stars it has; short
    // inputs with a few stars keep it quick.
    if (pattern.size() > 24 || name.size() > 48 ||
        std::count(pattern.begin(), pattern.end(), '*') > 5)
        return 0;
    const bool matched = pw::matchesArchivePattern(pattern, name);
    const std::regex expected(regexOf(normalized(pattern)));
    fuzz::check(matched == std::regex_match(normalized(name), expected),
                "the matcher and the expression disagree");
    return 0;
}
