#pragma once

#include <string_view>

namespace pw {

// Whether `needle` occurs in `haystack` byte for byte; an empty needle always
// does. The same answer as haystack.find(needle) != npos, at the speed of a
// scan that reads each byte of the haystack about once: where the processor
// has vector instructions, each block of bytes is checked for the needle's
// first and last byte at their distance, and only those candidates compared.
bool containsBytes(std::string_view haystack, std::string_view needle);

} // namespace pw
