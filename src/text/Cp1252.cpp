/*
 * Translates between Windows-1252 bytes and Unicode through one table, searched backwards for the
 * return direction, so the two cannot disagree. Decoding accepts any byte, while encoding throws
 * at the first character it cannot place.
 */
#include "text/Cp1252.h"

#include "common/Error.h"
#include "common/Unicode.h"

namespace pw {
namespace {

// Characters of the bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

int unicodeToCp1252(char32_t c) {
    // U+0080 to U+009F are not taken over directly, since those byte values mostly stand for other
    // characters; the table decides.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // The index gives the byte: U+2013 stands at 22, so it becomes 0x96.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return 0x80 + i;
    return -1;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    appendCp1252AsUtf8(text, bytes);
    return text;
}

void appendCp1252AsUtf8(std::string& text, std::string_view bytes) {
    // Runs of ASCII, most of any text, go over in one piece.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t ascii = i;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80)
            ++ascii;
        text.append(bytes.data() + i, ascii - i);
        // The run reached the end, so there is no byte left to convert.
        if (ascii == bytes.size())
            break;
        appendUtf8(text, cp1252ToUnicode(static_cast<unsigned char>(bytes[ascii])));
        i = ascii + 1;
    }
}

std::string utf8ToCp1252(std::string_view text, std::string_view what) {
    std::string bytes;
    // Enough for the whole result, as each character takes at least one byte in UTF-8 and exactly
    // one here.
    bytes.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // nextUtf8 moves `at` past the character, so its start is kept for quoting it in the
        // error.
        std::size_t start = at;
        long c = nextUtf8(text, at);
        if (c < 0)
            throw Error(quoted(what) + " is not valid UTF-8 text");
        int b = unicodeToCp1252(static_cast<char32_t>(c));
        if (b < 0)
            throw Error(quoted(what) + " holds the character '" +
                        std::string(text.substr(start, at - start)) +
                        "', which the game's text cannot store");
        bytes += static_cast<char>(b);
    }
    return bytes;
}

} // namespace pw
