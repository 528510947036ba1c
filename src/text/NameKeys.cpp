/*
 * Builds message keys by joining fixed digits to an ID's text or adding a base to a number, and
 * finds choice-list entries by index. The functions that take text add their digits without
 * checking that it is a number. The indexed lookups check their range first and return nothing
 * outside it, which callers must tell apart from an entry that is present but empty. No state is
 * shared, so calls may come in any order.
 */
#include "text/NameKeys.h"

#include "common/NumberText.h"

namespace pw {

std::string itemNameKey(std::int32_t textId) {
    return intToStr(textId);
}

std::string itemDescriptionKey(std::int32_t textId) {
    // Added as unsigned because signed overflow at 2147483647 would be undefined behaviour.
    return intToStr(static_cast<std::int32_t>(static_cast<std::uint32_t>(textId) + 1u));
}

std::string typedDescriptionKey(std::string_view textIdText) {
    std::string key(textIdText);
    if (key.size() >= 2)
        key.erase(key.size() - 2, 1);
    return key + '1';
}

std::string materialKey(std::string_view idText) {
    return "10" + std::string(idText);
}

std::optional<std::string> materialFallbackKey(std::string_view idText) {
    if (!idText.empty() && idText[0] == '-')
        return std::string("10");
    return std::nullopt;
}

std::string damageTypeKey(std::string_view idText) {
    return "25" + std::string(idText);
}

std::string calibreKey(std::string_view idText) {
    // The padding keeps one- and two-digit IDs in step with calibreListKey: "5" gives "305" and
    // "12" gives "312".
    return (idText.size() == 1 ? "30" : "3") + std::string(idText);
}

ProjectileFile projectileFileOf(int choice) {
    if (choice == 1)
        return ProjectileFile::ProCrit;
    if (choice == 5)
        return ProjectileFile::ProMisc;
    return ProjectileFile::None;
}

std::string projectileKey(std::string_view idText) {
    return std::string(idText) + "00";
}

bool isNoAmmoId(std::string_view idText) {
    return idText == kNoAmmoIdText;
}

std::string defaultAmmoKey(std::string_view idText) {
    return std::string(idText) + "00";
}

std::string shownDefaultAmmoKey(std::string_view idText) {
    return defaultAmmoKey(isNoAmmoId(idText) ? "0" : idText);
}

std::optional<std::string> statKey(std::int32_t value) {
    // 37 gives "137" and 38 gives nothing; kMinStat2Value (-2) gives nothing too, as its text
    // comes from no key.
    if (value < 0 || value >= kStatEntries)
        return std::nullopt;
    return intToStr(100 + value);
}

std::optional<std::string> calibreListKey(std::int32_t value) {
    if (value < 0 || value >= kMaxCalibreEntries)
        return std::nullopt;
    return intToStr(300 + value);
}

// The view points into `lines`, so it is valid only while that vector and its string stay
// unchanged.
std::optional<std::string_view> listEntry(const std::vector<std::string>& lines,
                                          std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(lines.size()))
        return std::nullopt;
    return lines[static_cast<std::size_t>(index)];
}

namespace {
template <std::size_t N>
std::optional<std::string_view> entryOf(const std::string_view (&entries)[N], int value) {
    // N follows the array's length, so adding an entry widens the range by itself.
    if (value < 0 || value >= static_cast<int>(N))
        return std::nullopt;
    return entries[value];
}
} // namespace

std::optional<std::string_view> attackModeName(int value) {
    // Static, so the returned views outlive the call. Value 2 yields an empty entry, not nothing.
    static constexpr std::string_view kEntries[] = {
        "None", "Punch", "", "Swing", "Thrust", "Throw", "Single", "Burst", "Burst(Flame)"};
    return entryOf(kEntries, value);
}

std::optional<std::string_view> weaponLooksName(int value) {
    static constexpr std::string_view kEntries[] = {
        "None", "Knife", "Baton",         "Hammer",  "Spear",          "Pistol",
        "SMG",  "Rifle", "Energy Weapon", "Minigun", "Rocket Launcher"};
    return entryOf(kEntries, value);
}

std::optional<std::string_view> projectileFileName(int value) {
    if (value < 0 || value > 255)
        return std::nullopt;
    if (value == 1)
        return "pro_crit.msg";
    if (value == 5)
        return "pro_misc.msg";
    if (value == 255)
        return "None";
    // In range but without a file name: 2 gives an empty entry, while 256 gives nothing.
    return "";
}

} // namespace pw
