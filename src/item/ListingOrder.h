#pragma once

#include "item/ItemListing.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pw {

// The order of the open window's list: entry texts compared as the window
// shows them (the item's name in the game's code page, the file name as
// UTF-8), first ignoring letter case, then, for texts equal that way, case
// by case, so the order does not depend on the file system's.
bool listingSortsBefore(const ItemListEntry& a, const ItemListEntry& b);

// Sorts entries stably into that order.
void sortListing(std::vector<ItemListEntry>& entries);
// The positions of `entries` in the order sortListing puts them in.
std::vector<std::size_t> listingOrder(const std::vector<ItemListEntry>& entries);

// An entry's text as the UTF-16 units the window compares.
std::u16string listingText(const ItemListEntry& entry);

// The case-folded form of one UTF-16 unit, for the letters of the game's code
// page, Latin-1, Latin Extended-A, Greek and Cyrillic; any other unit stays.
char16_t foldListingUnit(char16_t c);

} // namespace pw
