/*
 * Turns the recent item list and the open window's geometry into registry values and back, and
 * keeps the list in order. The functions that take a registry open its key for their own duration.
 * withRecentItem works on the list alone, so a new order lasts only once its result goes to
 * writeRecentItems.
 */
#include "settings/RecentItems.h"

#include <algorithm>

namespace pw {
namespace {

const std::string kCountName = "Recent Item Count";
const std::string kGeometryName = "Open Window Geometry";

// Indexes count from 0 and stored names from 1: index 0 gives "Recent Item 1".
std::string pathName(std::size_t index) {
    return "Recent Item " + std::to_string(index + 1);
}

std::string gamePathName(std::size_t index) {
    return pathName(index) + " Game Path";
}

} // namespace

std::vector<RecentItem> readRecentItems(Registry& registry) {
    OpenRegistryKey key(registry);
    std::vector<RecentItem> items;
    if (!registry.valueExists(kCountName))
        return items;
    const std::size_t count =
        std::min<std::size_t>(registry.readDword(kCountName), kRecentItemCount);
    for (std::size_t i = 0; i < count; ++i) {
        // The first gap ends the list: with a count of 3 and no "Recent Item 2", one item comes
        // back.
        if (!registry.valueExists(pathName(i)))
            break;
        RecentItem item{registry.readString(pathName(i)), {}};
        if (registry.valueExists(gamePathName(i)))
            item.gamePath = registry.readString(gamePathName(i));
        items.push_back(std::move(item));
    }
    return items;
}

void writeRecentItems(Registry& registry, const std::vector<RecentItem>& items) {
    OpenRegistryKey key(registry);
    const std::size_t count = std::min(items.size(), kRecentItemCount);
    registry.writeDword(kCountName, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        registry.writeString(pathName(i), items[i].path);
        // An empty game path is stored too; otherwise one left by a former item at this position
        // would be read back with the new path.
        registry.writeString(gamePathName(i), items[i].gamePath);
    }
}

std::vector<RecentItem> withRecentItem(std::vector<RecentItem> items, const RecentItem& opened) {
    // Equality covers both fields, so the same path with another game path stays as an entry of
    // its own.
    std::erase(items, opened);
    items.insert(items.begin(), opened);
    if (items.size() > kRecentItemCount)
        items.resize(kRecentItemCount);
    return items;
}

std::string readOpenWindowGeometry(Registry& registry) {
    OpenRegistryKey key(registry);
    return registry.valueExists(kGeometryName) ? registry.readString(kGeometryName) : std::string();
}

void writeOpenWindowGeometry(Registry& registry, const std::string& geometry) {
    OpenRegistryKey key(registry);
    registry.writeString(kGeometryName, geometry);
}

} // namespace pw
