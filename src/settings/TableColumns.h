#pragma once

#include "settings/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace pw {

// The fields the table window shows beside the file, ID and name, by stable
// name, as "Table Columns" (a string, the names separated by commas); nothing
// when none were chosen yet.
std::optional<std::vector<std::string>> readTableColumns(Registry& registry);
void writeTableColumns(Registry& registry, const std::vector<std::string>& names);

} // namespace pw
