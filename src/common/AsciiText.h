#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pw {

// Small helpers for ASCII text, shared by the core: file names, the settings
// file and the numbers of the game's texts. Bytes outside A-Z and the hex
// digits are left as they are, whatever their code page.

// 'A'-'Z' as 'a'-'z'; every other byte as it is.
char lowerAscii(char c);
// A copy of `text` with 'A'-'Z' as 'a'-'z': a key that matches names ignoring
// ASCII case.
std::string lowerAscii(std::string_view text);

// Equal lengths and equal bytes once A-Z are read as a-z.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix);

// The value of a hex digit (0-9, a-f, A-F), or -1 for any other byte.
int hexDigitValue(char c);

// 1 to `maxDigits` hex digits making up all of `digits` (no sign, no prefix,
// no blanks), at most 8; nullopt for anything else.
std::optional<std::uint32_t> parseHexDigits(std::string_view digits, std::size_t maxDigits);

} // namespace pw
