#include "item/ItemBytes.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/FieldCodec.h"

#include <array>

namespace pw {

int itemKindCode(std::string_view item) {
    return static_cast<unsigned char>(item[kKindCodeOffset]);
}

void checkItemSize(std::string_view item, const std::string& path) {
    if (item.size() < static_cast<std::size_t>(kHeaderSize))
        throw Error("\"" + path + "\" is not an item file: it has " + std::to_string(item.size()) +
                    " bytes, fewer than the " + std::to_string(kHeaderSize) + " of the header");
}

bool itemHasField(std::string_view item, const FieldSpec& field) {
    if (item.size() < static_cast<std::size_t>(kHeaderSize))
        return false;
    if (field.area != Area::Header && blockAreaOf(itemKindCode(item)) != field.area)
        return false;
    return static_cast<std::size_t>(field.offset + field.width()) <= item.size();
}

std::int64_t readFieldValue(std::string_view item, const FieldSpec& field) {
    return decodeField(field, reinterpret_cast<const std::uint8_t*>(item.data()));
}

void writeFieldValue(std::string& item, const FieldSpec& field, std::int64_t value) {
    checkFieldValue(field, value);
    encodeField(field, reinterpret_cast<std::uint8_t*>(item.data()), value);
}

void markFieldBytes(std::vector<bool>& covered, const FieldSpec& field) {
    // Fields sharing a byte (the attack modes' nibbles, the flags) are present
    // together, so any one of them marks it.
    for (int i = field.firstByte(); i <= field.lastByte(); ++i)
        covered[static_cast<std::size_t>(i)] = true;
}

namespace {

// The fields that can cover bytes of an item whose block is `block`: the
// header's and that block's, picked out of the table once.
const std::vector<const FieldSpec*>& coveringFields(std::optional<Area> block) {
    static const auto byBlock = [] {
        std::array<std::vector<const FieldSpec*>, 6> table; // by Area; Header: no block
        for (const auto& field : kItemFields) {
            if (field.isText())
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
    for (const FieldSpec* field : coveringFields(blockAreaOf(itemKindCode(item))))
        if (static_cast<std::size_t>(field->offset + field->width()) <= item.size())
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
