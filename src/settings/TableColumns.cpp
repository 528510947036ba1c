#include "settings/TableColumns.h"

namespace pw {
namespace {

const std::string kColumnsName = "Table Columns";

} // namespace

std::optional<std::vector<std::string>> readTableColumns(Registry& registry) {
    OpenRegistryKey key(registry);
    if (!registry.valueExists(kColumnsName))
        return std::nullopt;
    const std::string stored = registry.readString(kColumnsName);
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= stored.size()) {
        const std::size_t comma = std::min(stored.find(',', start), stored.size());
        if (comma > start)
            names.push_back(stored.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

void writeTableColumns(Registry& registry, const std::vector<std::string>& names) {
    OpenRegistryKey key(registry);
    std::string stored;
    for (const auto& name : names)
        stored += (stored.empty() ? "" : ",") + name;
    registry.writeString(kColumnsName, stored);
}

} // namespace pw
