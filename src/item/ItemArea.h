#pragma once

#include <optional>
#include <string_view>

namespace pw {

// The parts of an item file: the common header and the block of each kind
// that has one.
enum class Area { Header, Armor, Container, Drug, Weapon, Ammo };

// The kind text of kind codes 0-4 ("armor" ... "ammo"), empty for any other code.
std::string_view kindTextOf(int kindCode);
// The kind text of a block ("armor" ... "ammo"); empty for the header.
std::string_view kindTextOf(Area area);
// The block of kind codes 0-4, nothing for any other code.
std::optional<Area> blockAreaOf(int kindCode);
// The block a kind text names ("armor" ... "ammo", compared exactly); nothing
// for any other text, the empty one included.
std::optional<Area> blockAreaOf(std::string_view kindText);

} // namespace pw
