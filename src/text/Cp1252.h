#pragma once

#include <string>
#include <string_view>

namespace pw {

// The game's texts are Windows-1252 bytes. Every byte maps to one character
// and back: the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 controls of the same value, so text shown and
// saved again comes back byte for byte.

// The character of a byte.
char32_t cp1252ToUnicode(unsigned char byte);

// The byte of a character, or -1 when the code page cannot hold it.
int unicodeToCp1252(char32_t c);

// The bytes as UTF-8 text; never fails.
std::string cp1252ToUtf8(std::string_view bytes);
// The same, appended to `text`.
void appendCp1252AsUtf8(std::string& text, std::string_view bytes);

// UTF-8 text as bytes of the code page. Throws Error naming `what` when the
// text is not valid UTF-8 or holds a character the code page cannot store.
std::string utf8ToCp1252(std::string_view text, std::string_view what);

} // namespace pw
