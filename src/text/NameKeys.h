#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The rules that turn an item's numbers into the keys of the message entries
// that name them, and into the entries of the fixed choice lists. Keys are
// built from the number's text exactly as a field holds it (nothing parsed or
// trimmed), so "-1" gives the material key "10-1". Every function is pure.

// The name of text ID `textId`: its decimal text.
std::string itemNameKey(std::int32_t textId);

// The description shown with an item: the decimal text of textId + 1, wrapping
// from 2147483647 to -2147483648.
std::string itemDescriptionKey(std::int32_t textId);

// The description looked up while a text ID is typed: the text with its
// second-to-last character removed (when it has two or more), then "1" ("100"
// gives "101", "150" gives "101", "5" gives "51", "" gives "1").
std::string typedDescriptionKey(std::string_view textIdText);

// Material: "10" + the ID text. When that entry's text is empty and the ID text
// begins with "-", the fallback key "10" names it; materialFallbackKey gives
// that key, or nothing when the fallback does not apply.
std::string materialKey(std::string_view idText);
std::optional<std::string> materialFallbackKey(std::string_view idText);

// Damage type: "25" + the ID text.
std::string damageTypeKey(std::string_view idText);

// Calibre (ammo type): "30" + a one-character ID text, "3" + any other.
std::string calibreKey(std::string_view idText);

// The message file that names a projectile, by the projectile-file choice
// (the category byte of the projectile identifier).
enum class ProjectileFile { None, ProCrit, ProMisc };
ProjectileFile projectileFileOf(int choice);

// Projectile: the ID text + "00".
std::string projectileKey(std::string_view idText);

// Default ammunition: the ID text + "00". The ID "17821695" stands for no
// ammunition in some item files: the editor shows it as "0", so its name is
// that of "0" (key "000").
inline constexpr std::string_view kNoAmmoIdText = "17821695";
bool isNoAmmoId(std::string_view idText);
std::string defaultAmmoKey(std::string_view idText);
std::string shownDefaultAmmoKey(std::string_view idText); // with the no-ammunition rule

// The statistic lists of a drug: entry i (0-37) is the stat.msg text of key
// 100 + i; the first list has one entry more, kMinStat2Text, standing for -2.
inline constexpr int kStatEntries = 38;
inline constexpr std::int32_t kMinStat2Value = -2;
inline constexpr std::string_view kMinStat2Text = "Min value of stat 2";
std::optional<std::string> statKey(std::int32_t value); // nothing outside 0-37

// The ammunition calibre list: entry i is the proto.msg text of key 300 + i.
// The game names 19 (0-18); a mod may add more, up to key 399.
inline constexpr int kCalibreEntries = 19;
inline constexpr int kMaxCalibreEntries = 100;
std::optional<std::string> calibreListKey(std::int32_t value); // nothing outside 0-99

// The entry of a fixed choice list for `value`, or nothing when the list has
// no entry there. An entry may be empty and still be an entry.
std::optional<std::string_view> attackModeName(int value);     // "None" ... "Burst(Flame)", 0-8
std::optional<std::string_view> weaponLooksName(int value);    // "None" ... "Rocket Launcher", 0-10
std::optional<std::string_view> projectileFileName(int value); // 0-255; text at 1, 5 and 255

// The line of a list file for `index`, or nothing when the file has no such line.
std::optional<std::string_view> listEntry(const std::vector<std::string>& lines,
                                          std::int64_t index);

} // namespace pw
