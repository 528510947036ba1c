#pragma once

#include "item/ItemFields.h"
#include "item/RecordType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// A record file held as its bytes, read and written field by field under the
// stable field names. Unlike the editor's image it keeps every byte of any
// file that holds its type's first part (57 bytes of an item), a block cut
// short included: a field is present when its block matches the selector and
// all its bytes lie in the file, and every other byte is hidden and passes
// through unchanged.

// The kind code of the bytes (byte 35). The bytes must hold a whole header.
inline int itemKindCode(std::string_view item) {
    return kItemRecord.selector(item);
}

// Throws Error naming `path` when `item` is another type of prototype
// ("\"<path>\" is a critter prototype, not an item"), no prototype at all
// (recordTypeOf), or too short to be an item file (kItemRecord.checkSize).
void checkItemSize(std::string_view item, const std::string& path);

// Whether the item holds the field (kItemRecord.has). The texts are common
// fields too.
inline bool itemHasField(std::string_view item, const FieldSpec& field) {
    return kItemRecord.has(item, field);
}

// The field's number; the field must be present and not a text.
std::int64_t readFieldValue(std::string_view item, const FieldSpec& field);

// Stores the number in the field's own bytes only (a nibble leaves the other
// nibble, a 24-bit number its category byte). Checks the range first
// (checkFieldValue).
void writeFieldValue(std::string& item, const FieldSpec& field, std::int64_t value);

// A run of bytes that no present field shows, by its file offset.
struct ByteRun {
    int offset;
    std::string_view bytes; // into the item the runs were found in
};

// The bytes of the record that no present field covers, in runs of adjacent
// bytes, in file order; each run views `record`, which must outlive it. Byte
// 0 is the record's type, which the record type stands for: it is never
// hidden. The bytes must hold the type's first part.
std::vector<ByteRun> hiddenByteRuns(const RecordType& type, std::string_view record);

// Lower-case hexadecimal, bytes separated by blanks: "00 1a ff".
std::string toHex(std::string_view bytes);
void appendHex(std::string& text, std::string_view bytes);
// The bytes of hexadecimal text, blanks between bytes allowed. Throws Error
// for anything else.
std::string fromHex(std::string_view text);

} // namespace pw
