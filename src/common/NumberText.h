#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

// Reads a signed 32-bit integer the way every numeric field is read: optional
// leading blanks, then an optional sign and decimal digits within the 32-bit
// range, or (unsigned) at most 8 hex digits after "$", "x", "X", "0x" or "0X",
// taken as the 32-bit pattern. Nothing may follow.
// Throws Error("'<text>' is not a valid integer value") for anything else.
std::int32_t strToInt(std::string_view text);

// Decimal, with "-" when negative, no leading zeros or grouping.
std::string intToStr(std::int32_t value);

} // namespace pw
