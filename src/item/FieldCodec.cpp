/*
 * Moves item field values between their big-endian bytes and 64-bit numbers. A field's spec gives
 * its offset, coding and mask, and decodeField and encodeField mirror each other for each coding.
 * encodeField cuts a value to the bits it stores without complaint, so checkFieldValue has to come
 * first.
 */
#include "item/FieldCodec.h"

#include "common/Error.h"

#include <cstdio>
#include <string>

namespace pw {

std::int32_t bytesToInt(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    // Widened to unsigned first, as shifting a byte of 0x80 or more by 24 would not fit a signed
    // int.
    std::uint32_t u = (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) |
                      (std::uint32_t{b2} << 8) | std::uint32_t{b3};
    return static_cast<std::int32_t>(u);
}

std::int64_t decodeField(const FieldSpec& field, const std::uint8_t* bytes, int firstOffset) {
    // Offsets count from the file's start: with firstOffset 57, a field at 60 begins at bytes[3].
    const std::uint8_t* at = bytes + (field.offset - firstOffset);
    switch (field.coding) {
    case FieldCoding::Int32:
        return bytesToInt(at[0], at[1], at[2], at[3]);
    case FieldCoding::Low24:
        // The zero top byte keeps the result from going negative.
        return bytesToInt(0, at[0], at[1], at[2]);
    case FieldCoding::Byte:
        return at[0];
    case FieldCoding::LowNibble:
        return at[0] & 0x0F;
    case FieldCoding::HighNibble:
        return at[0] >> 4;
    case FieldCoding::Bit:
        return (static_cast<std::uint32_t>(bytesToInt(at[0], at[1], at[2], at[3])) & field.mask) !=
               0;
    case FieldCoding::Masked:
        // The bits stay at their places in the word, not shifted down, and the unsigned type keeps
        // bit 31 from making the value negative.
        return static_cast<std::uint32_t>(bytesToInt(at[0], at[1], at[2], at[3])) & field.mask;
    case FieldCoding::Text:
        break;
    }
    return 0;
}

void encodeField(const FieldSpec& field, std::uint8_t* bytes, std::int64_t value, int firstOffset) {
    std::uint8_t* at = bytes + (field.offset - firstOffset);
    const auto u = static_cast<std::uint32_t>(value);
    switch (field.coding) {
    case FieldCoding::Int32:
    case FieldCoding::Low24:
        // Highest byte first: with width 3 the shifts are 16, 8 and 0.
        for (int i = 0, width = field.width(); i < width; ++i)
            at[i] = static_cast<std::uint8_t>(u >> (8 * (width - 1 - i)));
        break;
    case FieldCoding::Byte:
        at[0] = static_cast<std::uint8_t>(u);
        break;
    case FieldCoding::LowNibble:
        at[0] = static_cast<std::uint8_t>((at[0] & 0xF0) | (u & 0x0F));
        break;
    case FieldCoding::HighNibble:
        at[0] = static_cast<std::uint8_t>((at[0] & 0x0F) | ((u & 0x0F) << 4));
        break;
    case FieldCoding::Bit:
    case FieldCoding::Masked: {
        const std::uint32_t bits =
            field.coding == FieldCoding::Bit ? (u != 0 ? field.mask : 0u) : u & field.mask;
        // Only the bytes the mask reaches are written: the others may be
        // another field's (byte 27 holds the attack modes).
        for (int i = field.firstByte(); i <= field.lastByte(); ++i) {
            // The mask covers a 32-bit word that starts at field.offset, so its first byte has
            // shift 24. With mask 0x0F000000 that byte gets keep 0xF0: its upper four bits
            // survive.
            const int shift = 8 * (3 - (i - field.offset));
            const auto keep = static_cast<std::uint8_t>(~(field.mask >> shift));
            std::uint8_t& byte = at[i - field.offset];
            byte = static_cast<std::uint8_t>((byte & keep) | ((bits >> shift) & 0xFF));
        }
        break;
    }
    case FieldCoding::Text:
        break;
    }
}

void checkFieldValue(const FieldSpec& field, std::int64_t value) {
    // Tested before the range, since a number between min and max can still carry foreign bits:
    // under mask 0x05, 2 lies below the mask's value but is refused. Values outside 32 bits are
    // left to the range check, as the cast would cut them.
    if (field.coding == FieldCoding::Masked && value >= 0 && value <= 0xFFFFFFFFLL &&
        (static_cast<std::uint32_t>(value) & ~field.mask) != 0) {
        char bits[16];
        std::snprintf(bits, sizeof bits, "0x%08X", field.mask);
        throw Error(std::to_string(value) + " sets bits that " + std::string(field.name) +
                    " does not hold (it holds " + bits + "; the others are flags of their own)");
    }
    if (value < field.min() || value > field.max())
        throw Error(std::to_string(value) + " is out of range for " + std::string(field.name) +
                    " (" + std::to_string(field.min()) + " to " + std::to_string(field.max()) +
                    ")");
}

} // namespace pw
