#pragma once

#include "common/Version.h"
#include "item/ItemArea.h"
#include "text/NameKeys.h"

#include <QString>

#include <cstdint>

// What the main window's files share: its pages and a few constants.
namespace pw::ui {

enum Page { CommonPage, WeaponPage, ArmorPage, ContainerPage, DrugPage, AmmoPage, FlagsPage };
inline constexpr int kPageCount = 7;

// Each page's widget name and its tab's caption, by page.
struct PageName {
    const char* object;
    const char* caption;
};
inline constexpr PageName kPageNames[kPageCount] = {
    {"commonTab", "Stats common to all items"},
    {"weaponPage", "Weapon stats"},
    {"armorPage", "Armor stats"},
    {"containerPage", "Container stats"},
    {"drugPage", "Drug/Medicine stats"},
    {"ammoPage", "Ammunition stats"},
    {"flagsPage", "Flags and more"},
};

// The page that shows a kind's block.
inline Page pageOf(Area block) {
    switch (block) {
    case Area::Armor:
        return ArmorPage;
    case Area::Container:
        return ContainerPage;
    case Area::Drug:
        return DrugPage;
    case Area::Weapon:
        return WeaponPage;
    case Area::Ammo:
        return AmmoPage;
    default:
        break;
    }
    return CommonPage;
}

// The caption while no item is shown: the program's version, as --version prints it.
inline const QString kDesignCaption = QStringLiteral("Protowright | v") + QLatin1String(kVersion);

// Shown while no item is: where to begin.
inline const QString kNoItemHint =
    QStringLiteral("Ctrl+O opens an item. A game is set up with Configuration... > Game folder...");

// The entry of the first statistic list that stands for kMinStat2Value.
inline constexpr int kMinStat2Index = kStatEntries;

inline QString decimal(std::int32_t value) {
    return QString::number(value);
}

} // namespace pw::ui
