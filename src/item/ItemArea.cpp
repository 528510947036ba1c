/*
 * Maps blocks to kind texts and back by searching the kind table, and gives the length of each
 * block.
 */
#include "item/ItemArea.h"

namespace pw {

std::string_view kindTextOf(Area area) {
    for (int code = 0; code < kItemKindCount; ++code)
        if (blockAreaOf(code) == area)
            return kindTextOf(code);
    // Reached for Header, which is no kind's block.
    return {};
}

std::optional<Area> blockAreaOf(std::string_view kindText) {
    for (int code = 0; code < kItemKindCount; ++code)
        if (blockAreaOf(code) && kindTextOf(code) == kindText)
            return blockAreaOf(code);
    return std::nullopt;
}

// A file with a whole weapon block thus has at least 57 + 65 = 122 bytes.
int blockSize(Area area) {
    switch (area) {
    case Area::Armor:
        return 72;
    case Area::Container:
        return 8;
    case Area::Drug:
        return 68;
    case Area::Weapon:
        return 65;
    case Area::Ammo:
        return 24;
    case Area::Header:
        break;
    }
    return 0;
}

} // namespace pw
