#pragma once

#include "item/ItemListing.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// The order of the open window's list: entry texts compared as the window
// shows them (the item's name in the game's code page, the file name as
// UTF-8), first ignoring letter case, then, for texts equal that way, case
// by case, so the order does not depend on the file system's.
bool listingSortsBefore(const ItemListEntry& a, const ItemListEntry& b);

// The sort keys of many entries for that order. Each entry's text is converted
// and folded once, as it is added, so that sorting compares plain bytes
// instead of converting and folding both texts at each comparison.
class ListingKeys {
  public:
    void reserve(std::size_t entries, std::size_t textBytes);
    // The entry being added goes on with `bytes` of the game's code page.
    void addCodePage(std::string_view bytes);
    // The entry being added goes on with a file name (UTF-8).
    void addFileName(std::string_view name);
    // Ends the entry being added; what is added next starts the next one.
    void endEntry();
    // The positions of the entries in listing order; entries whose texts are
    // equal keep the order they were added in.
    std::vector<std::size_t> order() const;

  private:
    void addUnit(char16_t unit);
    // Two bytes a unit, high byte first, so that the bytes compare as the units do.
    std::string m_folded;
    std::string m_units;
    std::vector<std::size_t> m_ends; // where each entry's bytes end
};

// Sorts entries stably into that order.
void sortListing(std::vector<ItemListEntry>& entries);
// The positions of `entries` in the order sortListing puts them in.
std::vector<std::size_t> listingOrder(const std::vector<ItemListEntry>& entries);

// An entry's text as the UTF-16 units the window compares.
std::u16string listingText(const ItemListEntry& entry);

// The case-folded form of one UTF-16 unit, as Unicode's simple case folding
// gives it, for the letters of the game's code page, Latin-1, Latin
// Extended-A, Greek and Cyrillic, the capital sharp s, the Kelvin and
// Angstrom signs and the fullwidth Latin capitals; any other unit stays.
char16_t foldListingUnit(char16_t c);

} // namespace pw
