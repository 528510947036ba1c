#pragma once

#include <string>
#include <string_view>

namespace pw {

// Conversions between the UTF-8 text the program keeps and the UTF-16 of
// registry strings. Malformed input (a stray byte, a lone surrogate, an
// overlong or out-of-range sequence) becomes U+FFFD; nothing throws.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace pw
