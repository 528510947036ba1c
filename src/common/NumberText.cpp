/*
 * Turns text into 32-bit integers and back. strToInt passes its text to parse, which drops leading
 * spaces and picks hex or decimal by prefix; the helpers return nothing for malformed text, so the
 * error is raised in one place and quotes the whole input.
 */
#include "common/NumberText.h"

#include "common/AsciiText.h"
#include "common/Error.h"

#include <optional>

namespace pw {
namespace {

std::optional<std::int32_t> parseHex(std::string_view digits) {
    // The digits are a bit pattern, not a magnitude: "$FFFFFFFF" gives -1.
    if (auto pattern = parseHexDigits(digits, 8))
        return static_cast<std::int32_t>(*pattern);
    return std::nullopt;
}

std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative) {
    if (digits.empty())
        return std::nullopt;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after each digit, so a long digit string is rejected before the 64-bit value can
        // overflow. "-2147483648" passes, while "2147483648" exceeds the positive limit.
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int32_t> parse(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    s.remove_prefix(i);
    if (s.empty())
        return std::nullopt;
    if (s[0] == '$' || s[0] == 'x' || s[0] == 'X')
        return parseHex(s.substr(1));
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        return parseHex(s.substr(2));
    if (s[0] == '+' || s[0] == '-')
        return parseDecimal(s.substr(1), s[0] == '-');
    return parseDecimal(s, false);
}

} // namespace

std::int32_t strToInt(std::string_view text) {
    if (auto value = parse(text))
        return *value;
    throw Error("'" + std::string(text) + "' is not a valid integer value");
}

std::string intToStr(std::int32_t value) {
    return std::to_string(value);
}

} // namespace pw
