#pragma once

#include "settings/Registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The fields the table window shows beside the file, ID and name for the
// records of one type (its noun: "item", "critter", ...), by stable name, a
// string of the names separated by commas: "Table Columns" for items (the
// value the first tables kept), "Table Columns (critter)" and so on for the
// other types. Nothing when none were chosen yet for that type.
std::optional<std::vector<std::string>> readTableColumns(Registry& registry,
                                                         std::string_view noun = "item");
void writeTableColumns(Registry& registry, const std::vector<std::string>& names,
                       std::string_view noun = "item");

} // namespace pw
