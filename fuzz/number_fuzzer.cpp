// The number conversion on arbitrary text, against a reference written from
// the rules alone: optional leading blanks, then either an optional sign and
// decimal digits within the 32-bit range, or, without a sign, 1 to 8 hex
// digits after "$", "x", "X", "0x" or "0X" taken as the 32-bit pattern.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "common/NumberText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int32_t> reference(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    std::size_t prefix = 0;
    if (s.starts_with("0x") || s.starts_with("0X"))
        prefix = 2;
    else if (s.starts_with("$") || s.starts_with("x") || s.starts_with("X"))
        prefix = 1;
    if (prefix > 0) {
        std::string_view digits = s.substr(prefix);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint64_t pattern = 0;
        for (char c : digits) {
            const std::string_view hex = "0123456789abcdef";
            char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            std::size_t d = hex.find(lower);
            if (d == std::string_view::npos)
                return std::nullopt;
            pattern = pattern * 16 + d;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern));
    }
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9')
            return std::nullopt;
    while (s.size() > 1 && s.front() == '0')
        s.remove_prefix(1);
    // Ten digits at most fit; compare as text against the limit of the sign.
    const std::string_view limit = negative ? "2147483648" : "2147483647";
    if (s.size() > limit.size() || (s.size() == limit.size() && s > limit))
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : s)
        magnitude = magnitude * 10 + (c - '0');
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto expected = reference(text);
    try {
        std::int32_t value = pw::strToInt(text);
        fuzz::check(expected.has_value(), "strToInt accepted a text the rules refuse");
        fuzz::check(value == *expected, "strToInt read another value");
        fuzz::check(pw::strToInt(pw::intToStr(value)) == value, "intToStr does not read back");
    } catch (const pw::Error& e) {
        fuzz::check(!expected.has_value(), "strToInt refused a valid number");
        // A zero byte of the text is shown as "\0", which a C string can carry.
        std::string shown;
        for (char c : text)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        const std::string message = "'" + shown + "' is not a valid integer value";
        fuzz::check(std::string(e.what()) == message, "wrong conversion message");
    }
    return 0;
}
