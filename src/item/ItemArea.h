#pragma once

#include <optional>
#include <string_view>

namespace pw {

// The parts of an item file: the common header and the block of each kind
// that has one.
enum class Area { Header, Armor, Container, Drug, Weapon, Ammo };

// The kind text of kind codes 0-4 ("armor" ... "ammo"), empty for any other code.
inline std::string_view kindTextOf(int kindCode) {
    constexpr std::string_view kTexts[] = {"armor", "container", "drug", "weapon", "ammo"};
    return kindCode >= 0 && kindCode < 5 ? kTexts[kindCode] : std::string_view{};
}
// The kind text of a block ("armor" ... "ammo"); empty for the header.
std::string_view kindTextOf(Area area);
// The block of kind codes 0-4, nothing for any other code. Inline: listings
// and dumps ask it for every field of every item.
inline std::optional<Area> blockAreaOf(int kindCode) {
    constexpr Area kBlocks[] = {Area::Armor, Area::Container, Area::Drug, Area::Weapon, Area::Ammo};
    if (kindCode >= 0 && kindCode < 5)
        return kBlocks[kindCode];
    return std::nullopt;
}
// The block a kind text names ("armor" ... "ammo", compared exactly); nothing
// for any other text, the empty one included.
std::optional<Area> blockAreaOf(std::string_view kindText);

} // namespace pw
