#pragma once

#include "settings/Registry.h"

#include <string>
#include <vector>

namespace pw {

// An item opened before: its path, and its path inside the layered game when
// it was opened through the layers (empty otherwise).
struct RecentItem {
    std::string path;
    std::string gamePath;
    bool operator==(const RecentItem&) const = default;
};

inline constexpr std::size_t kRecentItemCount = 10;

// The items last opened, newest first: "Recent Item Count" (a DWORD), then
// "Recent Item 1", "Recent Item 1 Game Path", ... A count above ten reads as
// ten; entries not all stored end the list there. Nothing stored: none.
std::vector<RecentItem> readRecentItems(Registry& registry);
void writeRecentItems(Registry& registry, const std::vector<RecentItem>& items);

// The list with `opened` first, once, and at most ten entries.
std::vector<RecentItem> withRecentItem(std::vector<RecentItem> items, const RecentItem& opened);

// The open window's size and place as the toolkit saves them (bytes), under
// "Open Window Geometry"; empty when none is stored.
std::string readOpenWindowGeometry(Registry& registry);
void writeOpenWindowGeometry(Registry& registry, const std::string& geometry);

} // namespace pw
