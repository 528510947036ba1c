#include "item/ItemArea.h"

namespace pw {
namespace {

constexpr std::string_view kKindTexts[] = {"armor", "container", "drug", "weapon", "ammo"};
constexpr Area kBlocks[] = {Area::Armor, Area::Container, Area::Drug, Area::Weapon, Area::Ammo};

} // namespace

std::string_view kindTextOf(int kindCode) {
    return kindCode >= 0 && kindCode < 5 ? kKindTexts[kindCode] : std::string_view{};
}

std::string_view kindTextOf(Area area) {
    for (int code = 0; code < 5; ++code)
        if (kBlocks[code] == area)
            return kKindTexts[code];
    return {};
}

std::optional<Area> blockAreaOf(int kindCode) {
    if (kindCode >= 0 && kindCode < 5)
        return kBlocks[kindCode];
    return std::nullopt;
}

std::optional<Area> blockAreaOf(std::string_view kindText) {
    for (int code = 0; code < 5; ++code)
        if (kKindTexts[code] == kindText)
            return kBlocks[code];
    return std::nullopt;
}

} // namespace pw
