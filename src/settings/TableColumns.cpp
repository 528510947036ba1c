/*
 * Turns the column names chosen for a record type into one comma-separated registry string and
 * back. Both functions build the value name the same way, so what is written for a noun is what is
 * read for it.
 */
#include "settings/TableColumns.h"

#include <algorithm>

namespace pw {
namespace {

std::string columnsName(std::string_view noun) {
    const std::string items = "Table Columns";
    return noun == "item" ? items : items + " (" + std::string(noun) + ")";
}

} // namespace

std::optional<std::vector<std::string>> readTableColumns(Registry& registry,
                                                         std::string_view noun) {
    OpenRegistryKey key(registry);
    const std::string name = columnsName(noun);
    if (!registry.valueExists(name))
        return std::nullopt;
    const std::string stored = registry.readString(name);
    std::vector<std::string> names;
    std::size_t start = 0;
    // In "a,,b" the empty piece is skipped. Where no comma is left the end stands in, so start
    // becomes size + 1 and the loop ends; an empty string gives an empty list, not nullopt.
    while (start <= stored.size()) {
        const std::size_t comma = std::min(stored.find(',', start), stored.size());
        if (comma > start)
            names.push_back(stored.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

void writeTableColumns(Registry& registry, const std::vector<std::string>& names,
                       std::string_view noun) {
    OpenRegistryKey key(registry);
    std::string stored;
    for (const auto& name : names)
        stored += (stored.empty() ? "" : ",") + name;
    registry.writeString(columnsName(noun), stored);
}

} // namespace pw
