#include "item/ItemBytes.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/FieldCodec.h"
#include "item/RecordType.h"

#include <algorithm>
#include <array>

namespace pw {

void checkItemSize(std::string_view item, const std::string& path) {
    requireRecordType(kItemRecord, item, path);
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

// What the fields that can cover bytes of a record of `type` whose block is
// `block` cover: the first part's and that block's, worked out of the tables
// once, in the order of their first bytes. Byte 0 is covered by the type.
const std::vector<Covered>& coveringFields(const RecordType& type, std::optional<Area> block) {
    static const auto byPart = [] {
        std::array<std::vector<Covered>, kAreaCount> table; // by the block, or the first part
        for (const RecordType* record : recordTypes())
            for (const auto& part : record->parts) {
                auto& fields = table[static_cast<std::size_t>(part.area)];
                fields.push_back({0, 0, 1});
                for (const auto& field : record->fields)
                    if (!field.isText() &&
                        (field.area == record->firstArea() || field.area == part.area))
                        fields.push_back({static_cast<std::size_t>(field.firstByte()),
                                          static_cast<std::size_t>(field.lastByte()),
                                          static_cast<std::size_t>(field.offset + field.width())});
                std::stable_sort(
                    fields.begin(), fields.end(),
                    [](const Covered& a, const Covered& b) { return a.first < b.first; });
            }
        return table;
    }();
    return byPart[static_cast<std::size_t>(block.value_or(type.firstArea()))];
}

} // namespace

std::vector<ByteRun> hiddenByteRuns(const RecordType& type, std::string_view record) {
    // The fields present, by their first byte: a gap before one is a run.
    // Fields sharing a byte (the attack modes' nibbles, the flags) are present
    // together, so any one of them covers it.
    std::vector<ByteRun> runs;
    std::size_t uncovered = 0; // where bytes no field covered so far begin
    const auto block = type.hasKinds() ? type.blockOf(type.selector(record)) : std::nullopt;
    for (const Covered& field : coveringFields(type, block)) {
        if (field.needs > record.size())
            continue;
        if (field.first > uncovered)
            runs.push_back(
                {static_cast<int>(uncovered), record.substr(uncovered, field.first - uncovered)});
        uncovered = std::max(uncovered, field.last + 1);
    }
    if (uncovered < record.size())
        runs.push_back({static_cast<int>(uncovered), record.substr(uncovered)});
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
