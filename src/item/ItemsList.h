#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The items folder's list file: the game loads only the item files it names,
// and line N, counting the first line as 1, is the item whose ID is N.
inline constexpr std::string_view kItemsListName = "items.lst";

// The file name each line of the list names, in file order: the line up to
// its first blank or tab (text after the name is ignored); an empty line
// names nothing but still takes its number. Lines end at CR LF, a lone CR or
// a lone LF, and a break after the last line adds no line.
std::vector<std::string> itemsListNames(std::string_view bytes);

// The list file of `directory` (on disk or inside a data archive), its name
// matched ignoring ASCII case; nothing when the folder holds none.
std::optional<std::string> itemsListIn(const std::string& directory);
// The same for the list of another type's folder ("critters.lst"); every
// type's list is laid out as the items'.
std::optional<std::string> listIn(const std::string& directory, std::string_view listName);

// The bytes of the list at `path`. Throws Error("Cannot open file
// \"<path>\". <reason>") when it cannot be read.
std::string readItemsList(const std::string& path);

// The names the list at `path` gives, in ASCII lower case, for lookups that
// ignore case as the game's do; with the errors of readItemsList.
std::set<std::string> listedItemNames(const std::string& path);

} // namespace pw
