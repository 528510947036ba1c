#include "item/ItemBytes.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/FieldCodec.h"
#include "item/RecordType.h"

#include <algorithm>
#include <array>

namespace pw {

void checkItemSize(std::string_view item, const std::string& path) {
    kItemRecord.checkSize(item, path);
}

std::int64_t readFieldValue(std::string_view item, const FieldSpec& field) {
    return decodeField(field, reinterpret_cast<const std::uint8_t*>(item.data()));
}

void writeFieldValue(std::string& item, const FieldSpec& field, std::int64_t value) {
    checkFieldValue(field, value);
    encodeField(field, reinterpret_cast<std::uint8_t*>(item.data()), value);
}

namespace {

// The bytes a field covers, and the file length it needs to be present.
struct Covered {
    std::size_t first, last, needs;
};

// What the fields that can cover bytes of an item whose block is `block`
// cover: the header's and that block's, worked out of the table once, in the
// order of their first bytes.
const std::vector<Covered>& coveringFields(std::optional<Area> block) {
    static const auto byBlock = [] {
        std::array<std::vector<Covered>, 6> table; // by Area; Header: no block
        for (const auto& field : kItemRecord.fields) {
            if (field.isText())
                continue;
            const Covered covered{static_cast<std::size_t>(field.firstByte()),
                                  static_cast<std::size_t>(field.lastByte()),
                                  static_cast<std::size_t>(field.offset + field.width())};
            for (std::size_t area = 0; area < table.size(); ++area)
                if (field.area == Area::Header || static_cast<std::size_t>(field.area) == area)
                    table[area].push_back(covered);
        }
        for (auto& fields : table)
            std::stable_sort(fields.begin(), fields.end(),
                             [](const Covered& a, const Covered& b) { return a.first < b.first; });
        return table;
    }();
    return byBlock[static_cast<std::size_t>(block.value_or(Area::Header))];
}

} // namespace

std::vector<ByteRun> hiddenByteRuns(std::string_view item) {
    // The fields present, by their first byte: a gap before one is a run.
    // Fields sharing a byte (the attack modes' nibbles, the flags) are present
    // together, so any one of them covers it.
    std::vector<ByteRun> runs;
    std::size_t uncovered = 0; // where bytes no field covered so far begin
    for (const Covered& field : coveringFields(blockAreaOf(itemKindCode(item)))) {
        if (field.needs > item.size())
            continue;
        if (field.first > uncovered)
            runs.push_back(
                {static_cast<int>(uncovered), item.substr(uncovered, field.first - uncovered)});
        uncovered = std::max(uncovered, field.last + 1);
    }
    if (uncovered < item.size())
        runs.push_back({static_cast<int>(uncovered), item.substr(uncovered)});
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
