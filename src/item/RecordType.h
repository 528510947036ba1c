#pragma once

#include "item/ItemArea.h"
#include "item/RecordFields.h"
#include "text/TextFilePaths.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pw {

// One part of a record file: the first part every record of its type has, or
// a block that the record's selector chooses.
struct RecordPart {
    Area area;
    int size; // bytes
};

// A name the command line took for a field before it was understood better.
struct FormerName {
    std::string_view name;
    FieldId field;
};

// One kind of record file, described once for every door: the window, the
// command line, the dump and the spreadsheet ask it what a record holds,
// where its parts lie and where its names and list are. The game has six,
// one per prototype type; byte 0 of a file says which one it is
// (recordTypeOf).
struct RecordType {
    std::string_view noun;             // its type's label: "item", "critter", "scenery", ...
    int typeCode;                      // byte 0 of its files: 0 item ... 5 misc
    std::span<const FieldSpec> fields; // its table, in the order the doors list the fields
    std::span<const FormerName> formerNames;
    std::span<const RecordPart> parts; // the first part, then the blocks
    int tailSize;       // bytes a whole record has behind its parts, which some files lack
                        // (a creature's damage type)
    int selectorOffset; // the first byte of the code that chooses the block; -1: no blocks
    int selectorWidth;  // its bytes: 1 (an item's kind byte) or 4 (a scenery's subtype)
    std::span<const RecordKind> kinds; // what each code names; codes beyond have no block
    std::optional<FieldId> kindField;  // the field that holds the selector's code
    std::string_view messageFile; // where names are: the name at the text ID, + 1 its description
    std::string TextFilePaths::*messagePath; // ... and where the paths keep it
    FieldId idField;                         // the field that holds the line of its list
    FieldId textIdField;                     // the field that holds the text ID
    std::string_view listFile;               // the list of the records the game loads, in their
                                             // folder: "items.lst", "critters.lst", ...
    std::string_view gameFolder;             // the records' folder inside the game
    std::string TextFilePaths::*artList;     // the list its art numbers index

    int headerSize() const { return parts.front().size; }
    Area firstArea() const { return parts.front().area; }
    bool hasKinds() const { return selectorOffset >= 0; }

    // The selector's code (a byte, or a signed 32-bit number); -1 for a
    // record without kinds. The bytes must hold a whole first part.
    int selector(std::string_view record) const {
        const auto* at = reinterpret_cast<const unsigned char*>(record.data()) + selectorOffset;
        if (selectorWidth == 1)
            return at[0];
        if (selectorWidth == 4)
            return static_cast<std::int32_t>(std::uint32_t{at[0]} << 24 |
                                             std::uint32_t{at[1]} << 16 |
                                             std::uint32_t{at[2]} << 8 | std::uint32_t{at[3]});
        return -1;
    }
    // The block a code chooses; nothing for a code without one.
    std::optional<Area> blockOf(int code) const {
        return code >= 0 && static_cast<std::size_t>(code) < kinds.size() ? kinds[code].block
                                                                          : std::nullopt;
    }
    // The label of a code ("armor" ... "key", "door" ... "generic"),
    // "unknown" beyond the kinds; a record without kinds gives its noun.
    std::string_view kindLabel(int code) const {
        if (!hasKinds())
            return noun;
        return code >= 0 && static_cast<std::size_t>(code) < kinds.size() ? kinds[code].label
                                                                          : "unknown";
    }
    // The bytes of a part: of the first part, or of a block.
    int sizeOf(Area part) const;
    // The label of the first kind whose block is `block` ("weapon", "door");
    // empty for none.
    std::string_view labelOfBlock(Area block) const;

    // Whether the record holds the field: first-part fields always, block
    // fields when the selector chooses their block, and either only when
    // their bytes lie in the file. Bytes of another type (byte 0) or shorter
    // than the first part (a damaged file) hold no field of this one: a
    // prototype is never read as another kind. Inline: a dump asks it of
    // every field of every record.
    bool has(std::string_view record, const FieldSpec& field) const {
        if (record.size() < static_cast<std::size_t>(headerSize()) ||
            static_cast<unsigned char>(record[0]) != typeCode)
            return false;
        if (field.area != firstArea() && blockOf(selector(record)) != field.area)
            return false;
        return static_cast<std::size_t>(field.offset + field.width()) <= record.size();
    }

    // The size rule: a record is its first part, then the block its selector
    // chooses (and the tail); a block cut short holds the fields that fit,
    // and bytes beyond are kept as they are. Throws Error naming `path` when
    // the bytes do not hold a whole first part: "\"<path>\" is not an item
    // file: it has <n> bytes, fewer than the 57 of the header" ("... than the
    // 412 of a critter" for a type without blocks).
    void checkSize(std::string_view record, const std::string& path) const;
    // The bytes of a whole record whose selector is `code`.
    int fullSize(int code) const;
    // Whether `size` is that of a whole record of selector `code`: its full
    // size, or that without the tail.
    bool isWholeSize(int code, std::size_t size) const;

    // The field of that stable name (or of a name it had before), or nullptr.
    const FieldSpec* findField(std::string_view stableName) const;
    // Whether the field is one of this type's.
    bool owns(const FieldSpec& field) const {
        return &field >= fields.data() && &field < fields.data() + fields.size();
    }

    // The text ID of a record's first bytes, read through the codec; nothing
    // when they do not reach it.
    std::optional<std::int32_t> textId(std::string_view head) const;
    // The message keys of the record's name and description.
    std::string nameKey(std::int32_t textId) const;
    std::string descriptionKey(std::int32_t textId) const;
    // The record's list inside the game ("proto/critters/critters.lst").
    std::string gameListPath() const;
};

// The six, one per prototype type.
extern const RecordType kItemRecord;
extern const RecordType kCritterRecord;
extern const RecordType kSceneryRecord;
extern const RecordType kWallRecord;
extern const RecordType kTileRecord;
extern const RecordType kMiscRecord;

// All six by type code, item first.
std::span<const RecordType* const> recordTypes();

// The record type of byte 0 of a file's bytes; nullptr when they are empty
// or byte 0 names none of the six. Where the file lies plays no part.
const RecordType* findRecordType(std::string_view bytes);

// The record type of a file's bytes, from byte 0, with its size checked
// (checkSize). Throws Error naming `path` when the bytes are empty ("\"<path>\"
// is not a prototype file: it is empty"), when byte 0 names no type ("...: its
// type byte (byte 0) is 9, none of 0 item, 1 critter, 2 scenery, 3 wall, 4
// tile, 5 misc"), or as checkSize does.
const RecordType& recordTypeOf(std::string_view bytes, const std::string& path);

// recordTypeOf for bytes that must be of type `expected`: Error("\"<path>\" is
// a critter prototype, not an item") when byte 0 names another type.
void requireRecordType(const RecordType& expected, std::string_view bytes, const std::string& path);

// The noun with its article: "an item", "a critter".
std::string withArticle(std::string_view noun);

// The record type whose noun is `label`, ignoring case; nullptr for none.
const RecordType* recordTypeNamed(std::string_view label);

// The record type that owns the field.
const RecordType& recordTypeOfField(const FieldSpec& field);

// The record type whose records a folder holds, by the folder's name (the
// last part of `folder`: "items", "critters", "scenery", "walls", "tiles",
// "misc", ignoring case); nullptr for any other name.
const RecordType* recordTypeOfFolder(std::string_view folder);

} // namespace pw
