/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, putting a replacement character
 * for what cannot be decoded and carrying on behind it.
 */
#include "settings/Utf16.h"

#include "common/Unicode.h"

namespace pw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // A malformed sequence stands for U+FFFD and skips its lead byte only.
        long c = nextUtf8(text, i);
        if (c < 0) {
            ++i;
            c = kReplacement;
        }
        appendUtf16(out, static_cast<char32_t>(c));
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
            // = U+1F600. The extra step of i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace pw
