#include "item/FieldCodec.h"

#include "common/Error.h"

#include <string>

namespace pw {

std::int32_t bytesToInt(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    std::uint32_t u = (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) |
                      (std::uint32_t{b2} << 8) | std::uint32_t{b3};
    return static_cast<std::int32_t>(u);
}

std::int64_t decodeField(const FieldSpec& field, const std::uint8_t* bytes, int firstOffset) {
    const std::uint8_t* at = bytes + (field.offset - firstOffset);
    switch (field.coding) {
    case FieldCoding::Int32:
        return bytesToInt(at[0], at[1], at[2], at[3]);
    case FieldCoding::Low24:
        return bytesToInt(0, at[0], at[1], at[2]);
    case FieldCoding::Byte:
        return at[0];
    case FieldCoding::LowNibble:
        return at[0] & 0x0F;
    case FieldCoding::HighNibble:
        return at[0] >> 4;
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
    case FieldCoding::Text:
        break;
    }
}

void checkFieldValue(const FieldSpec& field, std::int64_t value) {
    if (value < field.min() || value > field.max())
        throw Error(std::to_string(value) + " is out of range for " + std::string(field.name) +
                    " (" + std::to_string(field.min()) + " to " + std::to_string(field.max()) +
                    ")");
}

} // namespace pw
