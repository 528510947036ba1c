#pragma once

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

} // namespace pw
