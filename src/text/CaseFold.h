#pragma once

#include <string_view>

namespace pw {

// The lower-case form of a byte of the game's code page, Windows-1252: A-Z,
// À-Ö, Ø-Þ, Š, Œ, Ž and Ÿ map to their small letters; every other byte,
// ß and the multiplication sign included, stays as it is.
unsigned char foldCase1252(unsigned char c);

// Equal lengths and equal bytes once both sides are folded by foldCase1252.
bool equalIgnoringCase1252(std::string_view a, std::string_view b);

} // namespace pw
