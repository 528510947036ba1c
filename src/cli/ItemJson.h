#pragma once

#include "cli/JsonLocation.h"
#include "common/Error.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pw {
class FieldNamer;
struct RecordType;
} // namespace pw

namespace pw::cli {

using Json = nlohmann::ordered_json;

// The format a dump gives in its "format" entry; load refuses a newer one.
inline constexpr int kDumpFormat = 1;

// Appends the JSON object of one record, laid out for reading and line diffs
// at nesting `depth`: its file, type, kind (a type with kinds) and size,
// every field it holds (a
// number, or an object with the number and the name shown beside it, one
// field a line), and the bytes no field shows, enough to give the file back.
// With `format`, the object begins with the dump's "format" entry. `file` is
// written as it comes: escape it first (escapeFileName).
void appendDump(std::string& out, const RecordType& record, const std::string& file,
                std::string_view item, FieldNamer* namer, int depth, bool format = false);

// Appends `text` as a JSON string; bytes that are not UTF-8 become U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

// JSON laid out for reading and for line diffs: objects and arrays down to
// `expand` levels take a line per entry, deeper ones stand on one line.
std::string jsonText(const Json& json, int expand);

// An error in a JSON document, at the value `path` leads to.
class JsonError : public Error {
  public:
    JsonError(JsonPath path, const std::string& message)
        : Error(message), m_path(std::move(path)) {}
    const JsonPath& path() const { return m_path; }

  private:
    JsonPath m_path;
};

// What a dumped object stands for: the file to write, its bytes, and the name
// and description when the object holds them (message-file bytes).
struct LoadedItem {
    const RecordType* record = nullptr; // its type, as "type" gives it (item when absent)
    std::string file;
    std::string bytes;
    std::optional<std::string> name;
    std::optional<std::string> description;
};

// The record of a dumped object found at `at`, of the type its "type" names
// (an item without one). Every field must belong to that type and to the
// record's kind and hold a number its bytes can hold (whether or not its
// list has an entry for it), every byte of the record must be a field or a
// hidden byte, exactly once, byte 0 must come out as the type, and the texts
// must fit the game's code page and hold no brace; anything else throws
// JsonError at the value at fault.
LoadedItem itemFromJson(const Json& object, const JsonPath& at);

} // namespace pw::cli
