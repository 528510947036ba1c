#include "item/ItemBytes.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/ItemImage.h"

#include <array>

namespace pw {

std::string_view itemKindLabel(int kindCode) {
    static constexpr std::string_view kLabels[] = {"armor", "container", "drug", "weapon",
                                                   "ammo",  "misc",      "key"};
    return kindCode >= 0 && kindCode < 7 ? kLabels[kindCode] : std::string_view("unknown");
}

int itemKindCode(std::string_view item) {
    return static_cast<unsigned char>(item[kKindCodeOffset]);
}

void checkItemSize(std::string_view item, const std::string& path) {
    if (item.size() < static_cast<std::size_t>(kHeaderSize))
        throw Error("\"" + path + "\" is not an item file: it has " + std::to_string(item.size()) +
                    " bytes, fewer than the " + std::to_string(kHeaderSize) + " of the header");
}

bool itemHasField(std::string_view item, const StableField& field) {
    if (field.area != Area::Header && blockAreaOf(itemKindCode(item)) != field.area)
        return false;
    return static_cast<std::size_t>(field.offset + field.width) <= item.size();
}

std::int64_t readFieldValue(std::string_view item, const StableField& field) {
    auto byte = [&](int i) {
        return static_cast<std::uint8_t>(item[static_cast<std::size_t>(field.offset + i)]);
    };
    switch (field.form) {
    case FieldForm::Int32:
        return bytesToInt(byte(0), byte(1), byte(2), byte(3));
    case FieldForm::Low24:
        return bytesToInt(0, byte(0), byte(1), byte(2));
    case FieldForm::Byte:
        return byte(0);
    case FieldForm::LowNibble:
        return byte(0) & 0x0F;
    case FieldForm::HighNibble:
        return byte(0) >> 4;
    case FieldForm::Text:
        break;
    }
    return 0;
}

void checkFieldRange(const StableField& field, std::int64_t value) {
    if (value < field.min || value > field.max)
        throw Error(std::to_string(value) + " is out of range for " + std::string(field.name) +
                    " (" + std::to_string(field.min) + " to " + std::to_string(field.max) + ")");
}

void writeFieldValue(std::string& item, const StableField& field, std::int64_t value) {
    checkFieldRange(field, value);
    auto at = [&](int i) -> char& { return item[static_cast<std::size_t>(field.offset + i)]; };
    auto u = static_cast<std::uint32_t>(value);
    switch (field.form) {
    case FieldForm::Int32:
    case FieldForm::Low24:
        for (int i = 0; i < field.width; ++i)
            at(i) = static_cast<char>(u >> (8 * (field.width - 1 - i)));
        break;
    case FieldForm::Byte:
        at(0) = static_cast<char>(u);
        break;
    case FieldForm::LowNibble:
        at(0) = static_cast<char>((static_cast<unsigned char>(at(0)) & 0xF0) | u);
        break;
    case FieldForm::HighNibble:
        at(0) = static_cast<char>((static_cast<unsigned char>(at(0)) & 0x0F) | (u << 4));
        break;
    case FieldForm::Text:
        break;
    }
}

void markFieldBytes(std::vector<bool>& covered, const StableField& field) {
    // Both nibbles of the attack-mode byte are present together, so either marks it.
    for (int i = 0; i < field.width; ++i)
        covered[static_cast<std::size_t>(field.offset + i)] = true;
}

namespace {

// The fields that can cover bytes of an item whose block is `block`: the
// header's and that block's, picked out of the table once.
const std::vector<const StableField*>& coveringFields(std::optional<Area> block) {
    static const auto byBlock = [] {
        std::array<std::vector<const StableField*>, 6> table; // by Area; Header: no block
        for (const auto& field : stableFields()) {
            if (field.form == FieldForm::Text)
                continue;
            for (std::size_t area = 0; area < table.size(); ++area)
                if (field.area == Area::Header || static_cast<std::size_t>(field.area) == area)
                    table[area].push_back(&field);
        }
        return table;
    }();
    return byBlock[static_cast<std::size_t>(block.value_or(Area::Header))];
}

} // namespace

std::vector<ByteRun> hiddenByteRuns(std::string_view item) {
    std::vector<bool> covered(item.size(), false);
    for (const StableField* field : coveringFields(blockAreaOf(itemKindCode(item))))
        if (static_cast<std::size_t>(field->offset + field->width) <= item.size())
            markFieldBytes(covered, *field);
    std::vector<ByteRun> runs;
    for (std::size_t i = 0; i < item.size();) {
        if (covered[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < item.size() && !covered[end])
            ++end;
        runs.push_back({static_cast<int>(i), item.substr(i, end - i)});
        i = end;
    }
    return runs;
}

void appendHex(std::string& text, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text.reserve(text.size() + bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (i > 0)
            text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
}

std::string toHex(std::string_view bytes) {
    std::string text;
    appendHex(text, bytes);
    return text;
}

std::string fromHex(std::string_view text) {
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int high = hexDigitValue(text[i]);
        int low = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        if (high < 0 || low < 0)
            throw Error("'" + std::string(text) + "' is not hexadecimal bytes");
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

} // namespace pw
