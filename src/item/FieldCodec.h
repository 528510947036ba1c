#pragma once

#include "item/ItemFields.h"

#include <cstdint>

namespace pw {

// Four bytes, highest first, to a signed 32-bit two's-complement number.
std::int32_t bytesToInt(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

// The one codec of item fields. `bytes` holds the file from offset
// `firstOffset` on (0 for a whole file, 57 for a kind's block alone); the
// field's bytes must lie in it. Texts have no bytes: they read as 0 and
// write nothing.

// The field's value: a signed 32-bit number, or the unsigned 24-bit number,
// byte or nibble.
std::int64_t decodeField(const FieldSpec& field, const std::uint8_t* bytes, int firstOffset = 0);

// Stores `value` in the field's own bits only: a nibble leaves the other
// nibble, a 24-bit number its category byte. The value must lie in the
// field's range (checkFieldValue).
void encodeField(const FieldSpec& field, std::uint8_t* bytes, std::int64_t value,
                 int firstOffset = 0);

// Throws Error("<value> is out of range for <name> (<min> to <max>)") when
// the field's bytes cannot hold `value`.
void checkFieldValue(const FieldSpec& field, std::int64_t value);

} // namespace pw
