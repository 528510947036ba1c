/*
 * Folds text into UTF-16 units through foldListingUnit, so that code-page and UTF-8 texts can be
 * compared with each other.
 */
#include "item/FoldedText.h"

#include "common/Unicode.h"
#include "item/ListingOrder.h"
#include "text/Cp1252.h"

#include <array>

namespace pw {

std::u16string foldCodePage(std::string_view bytes) {
    // Every byte of the code page is one unit of the Basic Multilingual Plane.
    static const std::array<char16_t, 256> folded = [] {
        std::array<char16_t, 256> units{};
        for (int b = 0; b < 256; ++b)
            units[static_cast<std::size_t>(b)] = foldListingUnit(
                static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(b))));
        return units;
    }();
    std::u16string text(bytes.size(), u'\0');
    // The cast keeps the index in 0-255: where char is signed, byte 0xE9 would otherwise index at
    // -23.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = folded[static_cast<unsigned char>(bytes[i])];
    return text;
}

std::u16string foldUtf8(std::string_view text) {
    std::u16string units;
    // Room enough for valid text: a UTF-8 sequence of 1-3 bytes gives one unit, one of 4 bytes a
    // surrogate pair.
    units.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        long c = nextUtf8(text, i);
        if (c < 0) {
            units += u'\uFFFD';
            ++i;
            continue;
        }
        appendUtf16(units, static_cast<char32_t>(c));
    }
    for (auto& unit : units)
        unit = foldListingUnit(unit);
    return units;
}

} // namespace pw
