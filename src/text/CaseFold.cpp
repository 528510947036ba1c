/*
 * Folds single bytes by range and offset, so comparing two texts needs no locale and no copy.
 */
#include "text/CaseFold.h"

namespace pw {

unsigned char foldCase1252(unsigned char c) {
    // É is 0xC9 and becomes 0xE9. 0xD7 is left out because 0xF7 is the division sign, not its
    // small letter.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

bool equalIgnoringCase1252(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase1252(static_cast<unsigned char>(a[i])) !=
            foldCase1252(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace pw
