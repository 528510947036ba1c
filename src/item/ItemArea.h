#pragma once

#include <optional>
#include <string_view>

namespace pw {

// Where the parts of an item file lie: a 57-byte header common to every item,
// then the block of the item's kind, whose first byte is file offset 57.
inline constexpr int kHeaderSize = 57;
inline constexpr int kBlockStart = 57;
inline constexpr int kKindCodeOffset = 35;

// The parts of the record files: of an item, the common header and the block
// of each kind that has one; of a creature, a wall, a tile or a misc object,
// the whole file; of scenery, its header and the block of each subtype (both
// ladders share one).
enum class Area {
    Header,
    Armor,
    Container,
    Drug,
    Weapon,
    Ammo,
    Critter,
    Scenery,
    Door,
    Stairs,
    Elevator,
    Ladder,
    Generic,
    Wall,
    Tile,
    MiscObject,
};
inline constexpr int kAreaCount = 16;

// Whether the part is an item's.
constexpr bool isItemArea(Area area) {
    return area <= Area::Ammo;
}

// The kinds a record with blocks can be, by the code of its selector: the
// one table of their texts (an item's kinds, a scenery's subtypes).
struct RecordKind {
    std::string_view label; // as the command line writes it; compared ignoring case
    std::string_view name;  // as a list of the window shows it
    std::optional<Area> block;
};

// The item kinds, by kind code (header byte 35). Codes 0-4 have a block;
// misc and key have none.
inline constexpr RecordKind kItemKinds[] = {
    {"armor", "Armor", Area::Armor}, {"container", "Container", Area::Container},
    {"drug", "Drug", Area::Drug},    {"weapon", "Weapon", Area::Weapon},
    {"ammo", "Ammo", Area::Ammo},    {"misc", "Misc", std::nullopt},
    {"key", "Key", std::nullopt},
};
inline constexpr int kItemKindCount = 7;

// The lower-case label of a kind code: "armor" ... "ammo", "misc", "key", or
// "unknown" for 7-255.
inline std::string_view itemKindLabel(int kindCode) {
    return kindCode >= 0 && kindCode < kItemKindCount ? kItemKinds[kindCode].label
                                                      : std::string_view("unknown");
}

// The item type list's entry for a kind code ("Armor" ... "Key"); nothing
// for any other code.
inline std::optional<std::string_view> itemTypeName(int kindCode) {
    if (kindCode < 0 || kindCode >= kItemKindCount)
        return std::nullopt;
    return kItemKinds[kindCode].name;
}

// The block of kind codes 0-4, nothing for any other code. Inline: listings
// and dumps ask it for every field of every item.
inline std::optional<Area> blockAreaOf(int kindCode) {
    return kindCode >= 0 && kindCode < kItemKindCount ? kItemKinds[kindCode].block : std::nullopt;
}

// The kind text of kind codes 0-4 ("armor" ... "ammo"), empty for any other code.
inline std::string_view kindTextOf(int kindCode) {
    return blockAreaOf(kindCode) ? kItemKinds[kindCode].label : std::string_view{};
}

// The kind text of a block ("armor" ... "ammo"); empty for the header.
std::string_view kindTextOf(Area area);
// The block a kind text names ("armor" ... "ammo", compared exactly); nothing
// for any other text, the empty one included.
std::optional<Area> blockAreaOf(std::string_view kindText);

// The number of bytes of a kind's block: armor 72, container 8, drug 68,
// weapon 65, ammo 24 (kItemRecord's parts); 0 for the header.
int blockSize(Area area);

} // namespace pw
