/*
 * Turns item files into JSON text and back. For output, appendDump walks the fields of a record's
 * kind and then the bytes no field explains, and sends small pieces through DumpWriter, which
 * buffers them ahead of the output string. For input, itemFromJson rebuilds the bytes from fields
 * and hidden runs, tracks who supplied each byte, and throws a JsonError with the path of the
 * faulty entry when something is missing, doubled or contradictory. formatJson and jsonText lay
 * out a Json value that is already in memory.
 */
#include "cli/ItemJson.h"

#include "cli/CommandSupport.h"
#include "common/AsciiText.h"
#include "common/NumberText.h"
#include "item/FieldCodec.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "item/ItemFields.h"
#include "item/ItemFile.h"
#include "text/Cp1252.h"
#include "text/MessageEdit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace pw::cli {
namespace {

// Objects and arrays down to `expand` levels take a line per entry, deeper
// ones stand on one line (a field with its name, a run of hidden bytes).
void formatJson(std::string& out, const Json& json, int depth, int expand) {
    const bool object = json.is_object();
    // Single values and empty containers end the recursion here. The replace handler turns bytes
    // that are not UTF-8 into U+FFFD, where the default handler would throw.
    if ((!object && !json.is_array()) || json.empty()) {
        out += json.dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    const bool lines = depth < expand;
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!first)
            out += ',';
        first = false;
        // The entries stand one level deeper than the brackets, at two blanks a level. On one line
        // a blank follows each comma instead.
        if (lines)
            out.append("\n").append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
        else if (it != json.begin())
            out += ' ';
        if (object)
            out.append(Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace))
                .append(": ");
        formatJson(out, *it, depth + 1, expand);
    }
    if (lines)
        out.append("\n").append(static_cast<std::size_t>(2 * depth), ' ');
    out += object ? '}' : ']';
}

} // namespace

// With `expand` 1, an object whose entry "a" holds 1 and 2 puts that entry on a line of its own,
// indented by two blanks, and the array inside it stays together as [1, 2]. The text ends with a
// line feed.
std::string jsonText(const Json& json, int expand) {
    std::string out;
    formatJson(out, json, 0, expand);
    return out + "\n";
}

namespace {

// The bytes of a JSON string that need more than a copy: controls, quote,
// backslash, and those past ASCII, whose UTF-8 is checked.
constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    // 0x7F is not marked, since JSON lets it stand in a string without an escape.
    for (int c = 0; c < 256; ++c)
        special[static_cast<std::size_t>(c)] = c < 0x20 || c >= 0x80 || c == '"' || c == '\\';
    return special;
}();

// Whether `text` goes into a JSON string as it is.
bool copiedAsItIs(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be a negative
    // index into the table.
    for (char c : text)
        if (kSpecial[static_cast<unsigned char>(c)])
            return false;
    return true;
}

} // namespace

// Appends the text in quotes. The run up to the first special byte is copied in one go, and from
// there on each byte or UTF-8 sequence is handled by itself. Any input gives a closed string,
// because bytes that do not form a sequence are replaced and not refused.
void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Most texts need no escape at all: copy them whole.
    std::size_t i = 0;
    while (i < text.size() && !kSpecial[static_cast<unsigned char>(text[i])])
        ++i;
    out.append(text.substr(0, i));
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            out.append("\\u00").append(1, kHex[c >> 4]).append(1, kHex[c & 15]);
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // Valid UTF-8 passes; a stray byte (a path that is not UTF-8) becomes U+FFFD.
            int extra = c >= 0xF0 && c < 0xF5   ? 3
                        : c >= 0xE0 && c < 0xF0 ? 2
                        : c >= 0xC2 && c < 0xE0 ? 1
                                                : -1;
            // The last byte of the sequence must lie inside the text. For C3 A9 at the end, i + 1
            // is still below the size; if the text stops after C3, it is not, and C3 counts as a
            // stray byte.
            bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < text.size();
            for (int k = 1; ok && k <= extra; ++k)
                ok = (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) ==
                     0x80;
            // Only one byte is skipped, and the next is judged afresh. E2 82 at the end of the
            // text therefore gives two U+FFFD: E2 lacks its third byte, and 82 cannot start a
            // sequence.
            if (!ok) {
                out += "\xEF\xBF\xBD";
                ++i;
                continue;
            }
            out.append(text.substr(i, static_cast<std::size_t>(extra) + 1));
            i += static_cast<std::size_t>(extra) + 1;
            continue;
        }
        ++i;
    }
    out += '"';
}

namespace {

// Collects a dump's many small pieces in a buffer of its own and hands them to
// the output string in a few large appends.
class DumpWriter {
  public:
    // The string is held by reference and must outlive the writer. It lacks the last pieces until
    // the writer is destroyed, which flushes the buffer.
    explicit DumpWriter(std::string& out) : m_out(out) {}
    DumpWriter(const DumpWriter&) = delete;
    DumpWriter& operator=(const DumpWriter&) = delete;
    ~DumpWriter() { flush(); }

    DumpWriter& put(char c) {
        room(1);
        *m_at++ = c;
        return *this;
    }
    DumpWriter& put(std::string_view text) {
        // A text larger than the buffer goes straight to the string. The flush before it keeps the
        // order, since earlier pieces may still be waiting.
        if (text.size() > sizeof m_buffer) {
            flush();
            m_out.append(text);
            return *this;
        }
        room(text.size());
        copy(text);
        return *this;
    }
    DumpWriter& number(std::int64_t value) {
        room(20);                       // the longest, -9223372036854775808
        if (value >= 0 && value < 10) { // the most frequent, a digit alone
            *m_at++ = static_cast<char>('0' + value);
            return *this;
        }
        m_at = std::to_chars(m_at, m_at + 20, value).ptr;
        return *this;
    }
    DumpWriter& newline(std::size_t indent) {
        put('\n');
        // Blanks are written in portions no larger than the buffer, because room cannot make more
        // space than that.
        while (indent > 0) {
            const std::size_t now = std::min(indent, sizeof m_buffer);
            room(now);
            std::memset(m_at, ' ', now);
            m_at += now;
            indent -= now;
        }
        return *this;
    }
    // A game text (Windows-1252 bytes) as a JSON string.
    DumpWriter& nameText(std::string_view bytes) {
        // This first test saves the conversion. Bytes that fail it, a quote or a control among
        // them, take the longer way, where jsonString adds the escapes.
        if (copiedAsItIs(bytes)) // ASCII, as most names are, is its own UTF-8
            return jsonString(bytes);
        // Converted in one buffer that stays, for every name of every item.
        thread_local std::string utf8;
        utf8.clear();
        appendCp1252AsUtf8(utf8, bytes);
        return jsonString(utf8);
    }
    DumpWriter& jsonString(std::string_view text) {
        // The 2 stands for the quotes. A text that is too long or needs escapes is left to
        // appendJsonString, which writes to the string itself, hence the flush before it.
        if (text.size() + 2 <= sizeof m_buffer && copiedAsItIs(text)) {
            room(text.size() + 2);
            *m_at++ = '"';
            copy(text);
            *m_at++ = '"';
            return *this;
        }
        flush();
        appendJsonString(m_out, text);
        return *this;
    }
    DumpWriter& hex(std::string_view bytes) {
        // Three characters a byte is one more than needed, as the first pair has no blank before
        // it. Up to 682 bytes (2046 characters) fit the buffer of 2048; 683 would count as 2049
        // and go straight to the string.
        if (3 * bytes.size() > sizeof m_buffer) {
            flush();
            appendHex(m_out, bytes);
            return *this;
        }
        // As appendHex writes it: lower-case pairs, a blank between.
        static constexpr char kDigits[] = "0123456789abcdef";
        room(3 * bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (i > 0)
                *m_at++ = ' ';
            *m_at++ = kDigits[b >> 4];
            *m_at++ = kDigits[b & 0x0F];
        }
        return *this;
    }

  private:
    // Into the room made for it; an empty text may have no bytes to point at.
    void copy(std::string_view text) {
        if (!text.empty())
            std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    // Makes sure that `bytes` characters can be written at m_at without a further check. The
    // callers must ask for no more than the buffer's size, since an empty buffer is all that a
    // flush can offer.
    void room(std::size_t bytes) {
        if (static_cast<std::size_t>(m_buffer + sizeof m_buffer - m_at) < bytes)
            flush();
    }
    void flush() {
        m_out.append(m_buffer, static_cast<std::size_t>(m_at - m_buffer));
        m_at = m_buffer;
    }

    std::string& m_out;
    char m_buffer[2048];
    // The next free place in m_buffer. It points into the object itself, so a copied writer would
    // write into the buffer of the one it came from.
    char* m_at = m_buffer;
};

// The fields an item of a kind can hold, in table order, each with the text
// that opens its entry at `indent`: ",\n", the blanks, and its quoted name
// (no name needs an escape). Made once per kind and indent.
struct DumpedField {
    // Points into the record's own table, which must outlive the list made from it.
    const FieldSpec* field;
    std::string opening;
};
// Returns the list from a map that each thread keeps for itself, so no lock is needed. A map does
// not move its entries when others are added, so the reference stays good for later calls in the
// same thread.
const std::vector<DumpedField>& fieldsOf(const RecordType& record, std::optional<Area> block,
                                         std::size_t indent) {
    thread_local std::map<std::tuple<const RecordType*, int, std::size_t>, std::vector<DumpedField>>
        made;
    // The block is part of the key as a number, with -1 for a record whose kind has no block. Such
    // a record gets the fields of the first area alone.
    auto& fields = made[{&record, block ? static_cast<int>(*block) : -1, indent}];
    if (fields.empty())
        for (const auto& field : record.fields)
            if (field.area == record.firstArea() || field.area == block)
                fields.push_back({&field, ",\n" + std::string(indent, ' ') + "\"" +
                                              std::string(field.name) + "\": "});
    return fields;
}

} // namespace

// Appends one item as a JSON object without a line end, so that the caller can place it in an
// array. `depth` is the level of its braces, `format` adds the version entry for an item that
// stands alone, and a null namer leaves out text fields and the names beside numbers.
void appendDump(std::string& out, const RecordType& record, const std::string& file,
                std::string_view item, FieldNamer* namer, int depth, bool format) {
    // At depth 2 the closing brace stands behind 4 blanks, the entries behind 6, and the fields
    // and hidden runs behind 8.
    const std::size_t in = static_cast<std::size_t>(2 * depth);
    DumpWriter w(out);
    w.put('{').newline(in + 2);
    if (format)
        w.put("\"format\": ").number(kDumpFormat).put(',').newline(in + 2);
    w.put("\"file\": ").jsonString(file).put(',').newline(in + 2);
    w.put("\"type\": \"").put(record.noun).put("\",").newline(in + 2);
    const int kind = record.selector(item);
    if (record.hasKinds())
        w.put("\"kind\": \"").put(record.kindLabel(kind)).put("\",").newline(in + 2);
    w.put("\"size\": ").number(static_cast<std::int64_t>(item.size())).put(',').newline(in + 2);
    w.put("\"fields\": {");
    bool first = true;
    for (const auto& [layout, opening] : fieldsOf(record, record.blockOf(kind), in + 4)) {
        const FieldSpec& field = *layout;
        // The list holds what the kind can have; whether this item has it is asked here, since a
        // shorter record may lack a field.
        if (!record.has(item, field) || (field.isText() && !namer))
            continue;
        // Each opening starts with a comma, which the first field written must not have, so its
        // first character is cut off. The flag is cleared after the tests above, so a skipped
        // field does not use up that exception.
        w.put(first ? std::string_view(opening).substr(1) : std::string_view(opening));
        first = false;
        if (field.isText()) {
            w.nameText(*namer->nameView(field, item));
            continue;
        }
        std::int64_t value = readFieldValue(item, field);
        // A number that stands for nothing named, or any number when there is no namer, is written
        // bare. The others become an object with "value" and, where a name is found, "name";
        // numberOf accepts both forms.
        if (field.naming == FieldNaming::None || !namer) {
            w.number(value);
            continue;
        }
        w.put("{\"value\": ").number(value);
        if (auto name = namer->nameView(field, item))
            w.put(", \"name\": ").nameText(*name);
        w.put('}');
    }
    w.newline(in + 2).put("},").newline(in + 2).put("\"hidden\": [");
    first = true;
    // With the hidden runs a dump accounts for the bytes that no field covers, and itemFromJson
    // insists on having them all.
    for (const auto& run : hiddenByteRuns(record, item)) {
        if (!first)
            w.put(',');
        w.newline(in + 4);
        first = false;
        w.put("{\"offset\": ").number(run.offset).put(", \"bytes\": \"").hex(run.bytes).put("\"}");
    }
    // Without any run the bracket closes on the same line, as [].
    if (!first)
        w.newline(in + 2);
    w.put(']').newline(in).put('}');
}

namespace {

// Returns a copy that is one step longer, so the caller can go on using its own path for the next
// entry.
JsonPath child(const JsonPath& at, std::string name) {
    JsonPath path = at;
    path.emplace_back(std::move(name));
    return path;
}

JsonPath child(const JsonPath& at, std::size_t index) {
    JsonPath path = at;
    path.emplace_back(index);
    return path;
}

// A field's number: a JSON integer, a text in the editor's number form
// ("$FF", "0x10", "-1"), or an object holding either as "value".
std::int64_t numberOf(const Json& value, const JsonPath& at, const FieldSpec& field) {
    if (value.is_object()) {
        // "name" is accepted and then ignored: it is there for the reader, and changing it does
        // not change the item.
        for (const auto& [key, _] : value.items())
            if (key != "value" && key != "name")
                throw JsonError(child(at, key), "unknown entry \"" + key + "\" in field \"" +
                                                    std::string(field.name) + "\"");
        if (!value.contains("value"))
            throw JsonError(at, "field \"" + std::string(field.name) + "\" has no \"value\"");
        return numberOf(value.at("value"), child(at, "value"), field);
    }
    // This must come before the test for integers, which is also true for unsigned numbers. Read
    // as signed, 18446744073709551615 would turn into -1 and might pass as a valid value.
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(field.max()))
            throw JsonError(at, std::to_string(u) + " is out of range for " +
                                    std::string(field.name) + " (" + std::to_string(field.min()) +
                                    " to " + std::to_string(field.max()) + ")");
        return static_cast<std::int64_t>(u);
    }
    // Reached by negative numbers. Their range is not checked here but when the caller checks or
    // writes the value.
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string()) {
        try {
            return strToInt(value.get<std::string>());
        } catch (const Error& e) {
            // strToInt knows nothing of the document, so its message is thrown again with the path
            // of the value.
            throw JsonError(at, e.what());
        }
    }
    throw JsonError(at, "field \"" + std::string(field.name) + "\" must hold a whole number");
}

// What is wrong with bytes whose byte 0 is not their type's.
std::string typeByteMismatch(std::string_view bytes, const RecordType& record) {
    // Byte 0 is read without a test, so `bytes` must not be empty.
    return "byte 0 is " + std::to_string(static_cast<unsigned char>(bytes[0])) +
           ", but the type is " + std::string(record.noun) + " (" +
           std::to_string(record.typeCode) + ")";
}

// "items", "critters", "scenery": how a message names records of a type.
std::string plural(const RecordType& record) {
    return record.noun == "scenery" || record.noun == "misc" ? std::string(record.noun)
                                                             : std::string(record.noun) + "s";
}

const Json& member(const Json& object, const JsonPath& at, const char* name) {
    if (!object.contains(name))
        throw JsonError(at, std::string("the item has no \"") + name + "\"");
    return object.at(name);
}

} // namespace

// Rebuilds an item in an order in which each step needs the one before: the type gives the
// header's size, the size gives the bytes, and the kind written into them decides which fields
// exist. Then come the other fields, the hidden runs over them, and the checks that the two agree
// and leave no byte open. Any fault throws, so a LoadedItem that is returned has passed all of
// them.
LoadedItem itemFromJson(const Json& object, const JsonPath& at) {
    if (!object.is_object())
        throw JsonError(at, "an item must be a JSON object");
    static const std::set<std::string> kKeys = {"format", "file",   "type",  "kind",
                                                "size",   "fields", "hidden"};
    // An unknown entry is refused rather than passed over, so a misspelt name is reported and its
    // content is not silently lost.
    for (const auto& [key, _] : object.items())
        if (!kKeys.count(key))
            throw JsonError(child(at, key), "unknown entry \"" + key + "\"");

    // Dumps made before there were other types hold items alone.
    const RecordType* type = &kItemRecord;
    if (object.contains("type")) {
        const Json& label = object.at("type");
        type = label.is_string() ? recordTypeNamed(label.get<std::string>()) : nullptr;
        if (!type)
            throw JsonError(child(at, "type"),
                            "\"type\" must be item, critter, scenery, wall, tile or misc");
    }
    const RecordType& record = *type;

    LoadedItem loaded;
    loaded.record = &record;
    const Json& file = member(object, at, "file");
    if (!file.is_string())
        throw JsonError(child(at, "file"), "\"file\" must be a text");
    loaded.file = file.get<std::string>();

    const Json& size = member(object, at, "size");
    // What an item file may hold, as readItemFile takes it.
    constexpr auto kMaxSize = static_cast<std::int64_t>(kMaxItemFileSize);
    // A number of 2^63 or more turns negative when it is read as signed and is then refused as
    // smaller than the header.
    if (!size.is_number_integer() || size.get<std::int64_t>() < record.headerSize() ||
        size.get<std::int64_t>() > kMaxSize)
        throw JsonError(child(at, "size"), "\"size\" must be a whole number from " +
                                               std::to_string(record.headerSize()) + " to " +
                                               std::to_string(kMaxSize));
    // The zeros are only a starting point: the check of `covered` near the end refuses an item
    // with a byte that nothing supplied.
    loaded.bytes.assign(static_cast<std::size_t>(size.get<std::int64_t>()), '\0');
    std::string& bytes = loaded.bytes;
    // Byte 0 is the type; an item's own ID covers it as well.
    bytes[0] = static_cast<char>(record.typeCode);

    const JsonPath fieldsAt = child(at, "fields");
    const Json& fields = member(object, at, "fields");
    if (!fields.is_object())
        throw JsonError(fieldsAt, "\"fields\" must be a JSON object");

    // The kind code decides which fields the record has, so it comes first.
    int code = -1;
    std::string_view label = record.noun;
    // A type without a kind field keeps code -1 and its noun as label, and needs no "kind" entry.
    if (record.kindField) {
        const FieldSpec& kindField = fieldSpec(*record.kindField);
        const std::string kindName(kindField.name);
        if (!fields.contains(kindName))
            throw JsonError(fieldsAt, "field \"" + kindName + "\" is missing");
        // The value is checked before it is written, and the lambda lets an error carry the path
        // of the kind's field. The loop over the fields below writes the same value once more and
        // records who owns its bytes.
        writeFieldValue(bytes, kindField, [&] {
            auto at = child(fieldsAt, kindName);
            std::int64_t v = numberOf(fields.at(kindName), at, kindField);
            try {
                checkFieldValue(kindField, v);
            } catch (const Error& e) {
                throw JsonError(at, e.what());
            }
            return v;
        }());
        const Json& kind = member(object, at, "kind");
        // Read back from the bytes just written, so that the label compared with "kind" belongs to
        // the number in the fields. The number decides, and a text that contradicts it is an
        // error.
        code = record.selector(bytes);
        label = record.kindLabel(code);
        if (!kind.is_string() || !equalIgnoringAsciiCase(kind.get<std::string>(), label))
            throw JsonError(child(at, "kind"),
                            "\"kind\" " + kind.dump() + " does not match the field " + kindName +
                                ", " + std::to_string(code) + " (" + std::string(label) + ")");
    }

    // Fields and hidden runs may meet where a dump made before a field was
    // named (or grew) holds part of it as hidden bytes; the field must then
    // read back as given once the hidden bytes are in. Two fields, or two
    // runs, must not meet.
    std::vector<bool> covered(bytes.size(), false);
    std::vector<std::string> fieldOwner(bytes.size());  // empty: no field's
    std::vector<std::string> hiddenOwner(bytes.size()); // empty: no run's
    covered[0] = true;                                  // the type
    // Claims the bytes from `offset` on for `what`. A field of 4 bytes at 8 takes bytes 8 to 11,
    // and another field that starts at 10 fails there. Fields and runs have separate owner lists,
    // so a field and a run may meet, and the same `what` may claim a byte twice.
    auto cover = [&](int offset, int width, const std::string& what, const JsonPath& where,
                     bool hiddenRun) {
        for (int i = offset; i < offset + width; ++i) {
            auto b = static_cast<std::size_t>(i);
            std::string& owner = hiddenRun ? hiddenOwner[b] : fieldOwner[b];
            if (!owner.empty() && owner != what)
                throw JsonError(where,
                                "byte " + std::to_string(i) + " of " + what + " is also " + owner);
            covered[b] = true;
            owner = what;
        }
    };
    // Kept so that the number can be compared with the bytes again after the hidden runs have been
    // laid over them.
    struct GivenValue {
        const FieldSpec* field;
        std::int64_t value;
        JsonPath at;
    };
    std::vector<GivenValue> givenValues;

    std::set<FieldId> given; // under their names or former ones
    for (const auto& [key, value] : fields.items()) {
        const JsonPath valueAt = child(fieldsAt, key);
        const FieldSpec* field = record.findField(key);
        if (!field)
            throw JsonError(valueAt, isFieldName(key)
                                         ? key + " is not a field of " + withArticle(record.noun)
                                         : "unknown field \"" + key + "\"");
        // Stored by ID and not by key, so a field given under a former name is not reported as
        // missing later.
        given.insert(field->id);
        if (field->isText()) {
            if (!value.is_string())
                throw JsonError(valueAt, "field \"" + key + "\" must be a text");
            std::string text;
            try {
                // Text does not go into the item's bytes. It is converted to the game's encoding,
                // checked, and handed back in `name` or `description`.
                text = utf8ToCp1252(value.get<std::string>(), key);
                checkMessageText(text, key);
            } catch (const Error& e) {
                throw JsonError(valueAt, e.what());
            }
            (field->naming == FieldNaming::ItemName ? loaded.name : loaded.description) = text;
            continue;
        }
        if (!record.has(bytes, *field)) {
            // Two reasons can keep a field out: it lies in the block of another kind, or the item
            // is too short to reach it. The area tells which message fits.
            if (field->area != record.firstArea() && record.blockOf(code) != field->area)
                throw JsonError(valueAt, "field \"" + key + "\" belongs to " +
                                             std::string(record.labelOfBlock(field->area)) + " " +
                                             plural(record) + ", not to " + std::string(label) +
                                             " " + plural(record));
            throw JsonError(valueAt, "field \"" + key + "\" lies beyond the end of a " +
                                         std::to_string(bytes.size()) + "-byte " +
                                         std::string(record.noun));
        }
        std::int64_t number = numberOf(value, valueAt, *field);
        try {
            writeFieldValue(bytes, *field, number);
        } catch (const Error& e) {
            throw JsonError(valueAt, e.what());
        }
        // An item's ID holds byte 0: it must leave the type as it is.
        if (static_cast<unsigned char>(bytes[0]) != record.typeCode)
            throw JsonError(valueAt, typeByteMismatch(bytes, record));
        // Both attack modes share their byte, the flags their numbers.
        std::string what = !field->sharesBytes() ? "field " + key
                           : field->mask == 0    ? std::string("the attack modes")
                                                 : "the flags at " + std::to_string(field->offset);
        // `what` holds the key as it was given, so a field with bytes of its own that appears
        // under both a former and a present name is caught here as two owners of one byte.
        cover(field->firstByte(), field->lastByte() - field->firstByte() + 1, what, valueAt, false);
        givenValues.push_back({field, number, valueAt});
    }

    if (object.contains("hidden")) {
        const JsonPath hiddenAt = child(at, "hidden");
        const Json& hidden = object.at("hidden");
        if (!hidden.is_array())
            throw JsonError(hiddenAt, "\"hidden\" must be a JSON array");
        for (std::size_t i = 0; i < hidden.size(); ++i) {
            const JsonPath runAt = child(hiddenAt, i);
            const Json& run = hidden[i];
            if (!run.is_object() || !run.contains("offset") || !run.contains("bytes") ||
                !run["offset"].is_number_integer() || !run["bytes"].is_string() || run.size() != 2)
                throw JsonError(runAt, "a hidden run must be {\"offset\": number, \"bytes\": "
                                       "\"hexadecimal\"}");
            std::string runBytes;
            try {
                runBytes = fromHex(run["bytes"].get<std::string>());
            } catch (const Error& e) {
                throw JsonError(child(runAt, "bytes"), e.what());
            }
            // Compared without adding, which a huge offset would overflow.
            std::int64_t offset = run["offset"].get<std::int64_t>();
            // The offset is compared with the size first, so the subtraction after it cannot go
            // below zero. In an item of 100 bytes, a run of 3 at offset 98 is refused because only
            // 2 bytes remain.
            if (offset < 0 || offset > static_cast<std::int64_t>(bytes.size()) ||
                runBytes.size() > bytes.size() - static_cast<std::size_t>(offset))
                throw JsonError(runAt, "hidden bytes at " + std::to_string(offset) +
                                           " lie outside the " + std::to_string(bytes.size()) +
                                           "-byte item");
            cover(static_cast<int>(offset), static_cast<int>(runBytes.size()),
                  "the hidden bytes at " + std::to_string(offset), runAt, true);
            // The run overwrites what a field may have put there, which is why the given values
            // are read back below. Its length is unchanged, so the item keeps its size.
            bytes.replace(static_cast<std::size_t>(offset), runBytes.size(), runBytes);
        }
    }
    // Older dumps gave the weapon's looks, its damage type and the kind as
    // their low byte, the three bytes before it hidden.
    auto lowByteGiven = [&](const GivenValue& given) {
        const FieldSpec& field = *given.field;
        if (field.coding != FieldCoding::Int32)
            return false;
        // All three bytes must come from hidden runs, or the difference has another cause and
        // stays an error.
        for (int i = field.offset; i < field.offset + 3; ++i)
            if (hiddenOwner[static_cast<std::size_t>(i)].empty())
                return false;
        return given.value ==
               static_cast<unsigned char>(bytes[static_cast<std::size_t>(field.offset + 3)]);
    };
    for (const auto& given : givenValues) {
        const std::int64_t held = readFieldValue(bytes, *given.field);
        if (held != given.value && !lowByteGiven(given))
            throw JsonError(given.at, "field \"" + std::string(given.field->name) + "\" is " +
                                          std::to_string(given.value) +
                                          ", but the hidden bytes make it " + std::to_string(held));
    }
    // A dump may predate a field's name and carry all its bytes in hidden runs. Nothing is lost
    // then, so the field need not be given.
    auto heldAsHidden = [&](const FieldSpec& field) {
        for (int i = field.firstByte(); i <= field.lastByte(); ++i)
            if (hiddenOwner[static_cast<std::size_t>(i)].empty())
                return false;
        return true;
    };
    // Asked after the hidden runs are in, so that `has` sees the final bytes. A field that the
    // record's kind or size leaves out is not demanded.
    for (const auto& field : record.fields)
        if (!field.isText() && record.has(bytes, field) && !given.contains(field.id) &&
            !heldAsHidden(field))
            throw JsonError(fieldsAt, "field \"" + std::string(field.name) + "\" is missing");
    // Names the first byte that neither a field nor a run has supplied, which would otherwise stay
    // zero without a word.
    for (std::size_t i = 0; i < covered.size(); ++i)
        if (!covered[i])
            throw JsonError(object.contains("hidden") ? child(at, "hidden") : at,
                            "byte " + std::to_string(i) +
                                " is neither a field nor among the hidden bytes");
    // An item's ID, or hidden bytes, must not make it another type.
    if (findRecordType(bytes) != &record)
        throw JsonError(object.contains("hidden") ? child(at, "hidden") : at,
                        typeByteMismatch(bytes, record));
    return loaded;
}

} // namespace pw::cli
