/*
 * Looks item kinds up in reverse, from area or text, by scanning the kind codes.
 */
#include "item/ItemArea.h"

#include "item/RecordType.h"

namespace pw {

std::string_view kindTextOf(Area area) {
    // Misc and key have no block, so they equal no area; the header matches no code either.
    for (int code = 0; code < kItemKindCount; ++code)
        if (blockAreaOf(code) == area)
            return kindTextOf(code);
    return {};
}

std::optional<Area> blockAreaOf(std::string_view kindText) {
    for (int code = 0; code < kItemKindCount; ++code)
        if (blockAreaOf(code) && kindTextOf(code) == kindText)
            return blockAreaOf(code);
    return std::nullopt;
}

int blockSize(Area area) {
    return area == Area::Header ? 0 : kItemRecord.sizeOf(area);
}

} // namespace pw
