#pragma once

#include "item/ItemArea.h"
#include "item/ItemFields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pw {

// One part of a record file: the header every record has, or a block that
// the record's selector byte chooses.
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
// where its parts lie and where its names and list are, so that another
// kind of record file plugs in as a value of its own. Items are the first.
struct RecordType {
    std::string_view noun;             // "item": "this weapon item", "not an item file"
    std::span<const FieldSpec> fields; // its table, in the order the doors list the fields
    std::span<const FormerName> formerNames;
    std::span<const RecordPart> parts; // the header first, then the blocks
    int selectorOffset;                // the byte whose code chooses the block
    std::span<const ItemKind> kinds;   // what each code names; codes beyond have no block
    FieldId kindField;                 // the field that holds the selector's code
    std::string_view messageFile; // where names are: the name at the text ID, + 1 its description
    FieldId textIdField;          // the field that holds the text ID
    std::string_view listFile;    // the list of the records the game loads, in their folder
    std::string_view gameFolder;  // the records' folder inside the game

    int headerSize() const { return parts.front().size; }

    // The selector's code; the bytes must hold a whole header.
    int selector(std::string_view record) const {
        return static_cast<unsigned char>(record[static_cast<std::size_t>(selectorOffset)]);
    }
    // The block a code chooses; nothing for a code without one.
    std::optional<Area> blockOf(int code) const {
        return code >= 0 && static_cast<std::size_t>(code) < kinds.size() ? kinds[code].block
                                                                          : std::nullopt;
    }
    // The lower-case label of a code ("armor" ... "key"), "unknown" beyond the kinds.
    std::string_view kindLabel(int code) const {
        return code >= 0 && static_cast<std::size_t>(code) < kinds.size() ? kinds[code].label
                                                                          : "unknown";
    }
    // The bytes of a part: of the header, or of a block.
    int sizeOf(Area part) const;

    // Whether the record holds the field: header fields always, block fields
    // when the selector chooses their block and their bytes lie in the file.
    // Bytes shorter than a header (a damaged file) hold no field. Inline: a
    // dump asks it of every field of every record.
    bool has(std::string_view record, const FieldSpec& field) const {
        if (record.size() < static_cast<std::size_t>(headerSize()))
            return false;
        if (field.area != parts.front().area && blockOf(selector(record)) != field.area)
            return false;
        return static_cast<std::size_t>(field.offset + field.width()) <= record.size();
    }

    // The size rule: a record is its header, then the block its selector
    // chooses; a block cut short holds the fields that fit, and bytes beyond
    // the block are kept as they are. Throws Error naming `path` when the
    // bytes do not hold a whole header: "\"<path>\" is not an item file: it
    // has <n> bytes, fewer than the 57 of the header".
    void checkSize(std::string_view record, const std::string& path) const;
    // The bytes of a whole record whose selector is `code`.
    int fullSize(int code) const;

    // The field of that stable name (or of a name it had before), or nullptr.
    const FieldSpec* findField(std::string_view stableName) const;

    // The text ID of a record's first bytes, read through the codec; nothing
    // when they do not reach it.
    std::optional<std::int32_t> textId(std::string_view head) const;
    // The message keys of the record's name and description.
    std::string nameKey(std::int32_t textId) const;
    std::string descriptionKey(std::int32_t textId) const;
};

// The game's item files.
extern const RecordType kItemRecord;

} // namespace pw
