#pragma once

#include <string>
#include <string_view>

namespace pw {

// Texts folded for matching and ordering ignoring letter case, as the open
// window's order folds them (foldListingUnit): the letters of the game's code
// page, not only A-Z. Folded texts compare unit by unit.

// A message-file text (Windows-1252 bytes), folded.
std::u16string foldCodePage(std::string_view bytes);

// A UTF-8 text (a file name, what the user typed), folded; a byte that begins
// no valid sequence stands for U+FFFD, as the window shows it.
std::u16string foldUtf8(std::string_view text);

} // namespace pw
