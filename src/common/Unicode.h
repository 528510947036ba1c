#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// The UTF-8 and UTF-16 encodings, shared by the code page mapping, the
// settings store and the listing order.

// The next character of UTF-8 `text` at `at`, advancing `at` past it; -1 for
// a byte sequence that is not UTF-8 (a stray or cut-short sequence, an
// overlong form, a surrogate, a value above U+10FFFF), leaving `at` as it is.
long nextUtf8(std::string_view text, std::size_t& at);

// Appends the UTF-8 form of `c` to `out`.
void appendUtf8(std::string& out, char32_t c);

// Appends the UTF-16 form of `c` to `out`: one unit, or a surrogate pair.
void appendUtf16(std::u16string& out, char32_t c);

} // namespace pw
