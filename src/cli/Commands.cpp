/*
 * Reads, shows, lists and changes item files and unpacks archives, turning failures into messages
 * and an exit code. The commands that take several items handle them one at a time: an Error
 * caught inside the loop is written to the error stream, sets kSomeFailed and lets the next item
 * run. An item is held as its raw bytes in a string, which the field helpers read and change in
 * place; set and load write it back after its checks have passed. One FieldNamer serves a whole
 * run of a command, and names and descriptions go to the message file, separate from the item
 * file.
 */
#include "cli/Commands.h"

#include "cli/ItemText.h"
#include "common/Archive.h"
#include "common/ArchiveExtract.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "item/FieldNamer.h"
#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "item/ItemImage.h"
#include "item/ItemListing.h"
#include "text/Cp1252.h"
#include "text/NameDesc.h"
#include "text/TextFile.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

namespace pw::cli {
namespace {

// Puts the quotes around paths in messages; a quote inside the path is not escaped, so the result
// is for people, not for a shell.
std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// A whole item file; the error names the file.
std::string readItemFile(const std::string& path) {
    // Item files are small: a read capped at a few KiB spares the whole-file
    // read its growth step; a larger file is read again whole.
    constexpr std::size_t kSmallItem = 4096;
    std::string bytes;
    // The try covers the reads alone. The size check below stands outside it, since its complaint
    // is about a file that did open and would be misleading behind "Cannot open file".
    try {
        bytes = readFileHead(path, kSmallItem);
        // A result of exactly 4096 bytes cannot tell a file of that size from the start of a
        // longer one, so both are read again; 4095 bytes or fewer are taken as the whole file.
        if (bytes.size() == kSmallItem)
            bytes = readFile(path);
    } catch (const Error& e) {
        throw Error("Cannot open file " + quoted(path) + ". " + e.what());
    }
    checkItemSize(bytes, path);
    return bytes;
}

// The item as it stands at `path` now, or nothing when no file is there.
std::optional<std::string> existingItem(const std::string& path) {
    std::error_code ec;
    // With an error_code, exists() does not throw; a path that cannot be queried gives false and
    // counts as no file. A file that is there but cannot be read still throws, from readItemFile.
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    return readItemFile(path);
}

// Puts the path into the error, as readItemFile does for reading, because the callers print what()
// without adding anything.
void writeItemFile(const std::string& path, const std::string& bytes) {
    try {
        writeFileSafely(path, bytes);
    } catch (const Error& e) {
        throw Error("Cannot write file " + quoted(path) + ". " + e.what());
    }
}

// Changes the name and description of text ID `textId` in pro_item.msg when
// they differ from what it holds; finds the old lines by the texts it holds.
void saveTexts(FieldNamer& namer, std::int32_t textId, const std::optional<std::string>& name,
               const std::optional<std::string>& description) {
    // Leaves before the namer is asked, so a change of numbers alone does not look up any text.
    if (!name && !description)
        return;
    NameDescState state;
    state.oldName = namer.itemName(textId);
    state.oldDesc = namer.itemDescription(textId);
    // A text that was not given falls back to the one held now. With only a new name, the
    // description compares equal and is handed on unchanged.
    std::string newName = name.value_or(state.oldName);
    std::string newDesc = description.value_or(state.oldDesc);
    if (newName == state.oldName && newDesc == state.oldDesc)
        return;
    saveNameDesc(state, namer.paths().proItemMsgFile, intToStr(textId), newName, newDesc);
    // The namer goes on to serve the later files of the same run, so it is told to forget once the
    // message file has changed under it.
    namer.forget();
}

// The lookup result is used without a test: the field table has to hold a "textId" entry, and the
// item has to be long enough to contain it.
std::int32_t textIdOf(const std::string& item) {
    return static_cast<std::int32_t>(readFieldValue(item, *findStableField("textId")));
}

// Tells the fields whose number must stand in a list from those that take any number in range. A
// FieldNaming value that is not named here falls to the default, so a new list kind is not checked
// until it gets a case.
bool isListField(const StableField& field) {
    switch (field.naming) {
    case FieldNaming::GroundArt:
    case FieldNaming::InventoryArt:
    case FieldNaming::CritterLooks:
    case FieldNaming::Stat1:
    case FieldNaming::Stat:
    case FieldNaming::CalibreList:
    case FieldNaming::ItemType:
    case FieldNaming::AttackMode:
    case FieldNaming::WeaponLooks:
    case FieldNaming::ProjectileFile:
        return true;
    default:
        return false;
    }
}

// A list field may keep a number its list lacks (the editor keeps it too),
// but not take one.
void checkEntry(FieldNamer& namer, bool names, const StableField& field, std::int64_t value) {
    // The old number is not known here, so callers must leave out unchanged values themselves
    // before calling; otherwise a number the item is allowed to keep would be refused.
    if (isListField(field) && !namer.hasEntry(field, value, names))
        throw Error(std::string(field.name) + " has no entry " + std::to_string(value));
}

// The block layout of an item follows its kind code; a change of kind that
// needs other fields cannot be made field by field.
void checkKindChange(int oldCode, std::int64_t newCode) {
    // Compares the kind texts, not the codes, so a change between two codes with the same text
    // passes. The new code is narrowed to int, which is why setCommand runs checkFieldRange first.
    if (kindTextOf(oldCode) != kindTextOf(static_cast<int>(newCode)))
        throw Error("kind " + std::to_string(newCode) + " (" +
                    std::string(itemKindLabel(static_cast<int>(newCode))) +
                    ") does not match the fields of this " + std::string(itemKindLabel(oldCode)) +
                    " item");
}

// JSON laid out for reading and for line diffs: objects and arrays down to
// `expand` levels take a line per entry, deeper ones stand on one line
// (a field with its name, a run of hidden bytes).
void formatJson(std::string& out, const Json& json, int depth, int expand) {
    const bool object = json.is_object();
    // Plain values and empty containers end the recursion, so an empty array comes out as [] even
    // where entries would get their own lines. The replace handler writes a substitute character
    // for invalid UTF-8, where the default one would throw.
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
        // Entries are indented one step more than their container: 2 spaces at depth 0, 4 at depth
        // 1. On a single line a space follows each comma instead, and none follows the opening
        // bracket.
        if (lines)
            out.append("\n").append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
        else if (it != json.begin())
            out += ' ';
        if (object)
            out.append(Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace))
                .append(": ");
        // `expand` stays the same while the depth grows. With expand 1 an outer array gives each
        // entry a line, and an object inside it, at depth 1, stays on that line.
        formatJson(out, *it, depth + 1, expand);
    }
    if (lines)
        out.append("\n").append(static_cast<std::size_t>(2 * depth), ' ');
    out += object ? '}' : ']';
}

// Starts at depth 0 and ends the text with a newline, which formatJson leaves out because it also
// formats the nested values.
std::string dumpText(const Json& json, int expand) {
    std::string out;
    formatJson(out, json, 0, expand);
    return out + "\n";
}

} // namespace

// Prints items one after the other, with a "file:" line ahead of each when several files were
// asked for. A null namer is what tells showItem to do without names.
int showCommand(Context& context, const std::vector<std::string>& files) {
    FieldNamer namer(context.paths);
    int status = kDone;
    for (const auto& file : files) {
        try {
            // The text is complete before anything is printed, so an item that fails leaves no
            // lone "file:" heading in the output.
            std::string text = showItem(readItemFile(file), context.names ? &namer : nullptr);
            if (files.size() > 1)
                *context.out << "file: " << file << "\n";
            *context.out << text;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

// Prints one bare JSON object for one file and an array for several. The number of arguments
// decides this, not the number of items read, so two files of which one fails still give an array,
// with one entry.
int dumpCommand(Context& context, const std::vector<std::string>& files) {
    FieldNamer namer(context.paths);
    int status = kDone;
    const bool several = files.size() > 1;
    if (several)
        *context.out << "[";
    bool first = true;
    std::string text;
    for (const auto& file : files) {
        try {
            std::string item = readItemFile(file);
            // The separator goes in front of the item and into the same string, so it is printed
            // only if the item is. When the second of three files fails, the third still gets
            // exactly one comma before it.
            text.assign(!several ? "" : first ? "\n  " : ",\n  ");
            appendDump(text, file, item, context.names ? &namer : nullptr, several ? 1 : 0);
            *context.out << text;
            // Cleared only after a successful print; a first file that fails must not make the
            // next one start with a comma.
            first = false;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    // If every file failed, the array closes at once as "[]"; otherwise the bracket gets its own
    // line.
    if (several)
        *context.out << (first ? "]" : "\n]");
    // A single file that failed has printed nothing, and gets no empty line either.
    if (several || !first)
        *context.out << "\n";
    return status;
}

// Takes one item object or an array of them. A document that cannot be read or parsed ends the
// command before any item is handled; after that a bad item stops only itself, so items before and
// after it may still be written.
int loadCommand(Context& context, const std::string& jsonFile,
                const std::optional<std::string>& outFile) {
    std::string text;
    Json document;
    try {
        text = readTextFile(jsonFile);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and positionOf takes an offset from 0, hence the
        // subtraction; a count of 0 stays at the start of the text.
        TextPosition p = positionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        auto colon = what.find(": ", what.find("column"));
        *context.err << quoted(jsonFile) << ", line " << p.line << ", column " << p.column << ": "
                     << (colon == std::string::npos ? what : what.substr(colon + 2)) << "\n";
        return kSomeFailed;
    }
    bool several = document.is_array();
    // An array of one item is accepted with -o, while an empty one is refused just like a longer
    // one.
    if (several && outFile && document.size() != 1) {
        *context.err << "-o names one item file, but " << quoted(jsonFile) << " holds "
                     << document.size() << " items\n";
        return kUsageError;
    }

    FieldNamer namer(context.paths);
    int status = kDone;
    const std::size_t count = several ? document.size() : 1;
    for (std::size_t i = 0; i < count; ++i) {
        // The path from the top of the document to this item, used to find its line for a message.
        // It is empty for a lone object and starts with the index inside an array.
        JsonPath at;
        if (several)
            at.emplace_back(i);
        const Json& object = several ? document[i] : document;
        try {
            LoadedItem item;
            std::string target;
            try {
                item = loadItem(object, at);
                // The -o file wins over the name stored in the item. The comparison below is with
                // whatever stands at this target, not with the file the item was dumped from.
                target = outFile ? *outFile : item.file;
                std::optional<std::string> base = existingItem(target);
                // Numbers the file on disk holds may stay even without a list
                // entry; new ones need one. A new file has nothing to keep.
                if (base) {
                    // Compares number by number. If the file holds 900 and 900 has no list entry,
                    // loading 900 passes and loading 901 without an entry fails. A field the file
                    // on disk lacks counts as new.
                    for (const auto& field : stableFields()) {
                        if (field.form == FieldForm::Text || !itemHasField(item.bytes, field))
                            continue;
                        std::int64_t value = readFieldValue(item.bytes, field);
                        if (itemHasField(*base, field) && readFieldValue(*base, field) == value)
                            continue;
                        try {
                            checkEntry(namer, context.names, field, value);
                        } catch (const Error& e) {
                            // Extends the item's path to the field, such as [1], "fields", then
                            // the field name, so that the handler below can point at the line of
                            // that number rather than at the start of the item.
                            JsonPath fieldAt = at;
                            fieldAt.emplace_back(std::string("fields"));
                            fieldAt.emplace_back(std::string(field.name));
                            throw JsonError(fieldAt, e.what());
                        }
                    }
                }
                // Comes after all checks, so an item refused above leaves the message file as it
                // was. The text ID is taken from the loaded bytes, not from the old file.
                if (context.names)
                    saveTexts(namer, textIdOf(item.bytes), item.name, item.description);
                // Equal bytes are not written again, though "loaded" is still printed for the
                // item. A missing file is written in any case.
                if (!base || *base != item.bytes)
                    writeItemFile(target, item.bytes);
            } catch (const JsonError& e) {
                // Only here are both the source text and the path at hand to work out line and
                // column. Other errors pass by to the outer handler and keep their own message.
                TextPosition p = locateJson(text, e.path());
                throw Error(quoted(jsonFile) + ", line " + std::to_string(p.line) + ", column " +
                            std::to_string(p.column) + ": " + e.what());
            }
            *context.out << "loaded " << target << "\n";
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

namespace {

// One parsed change, applied to every file in turn. Which value counts depends on the field and
// `op`: `text` for text fields, `factor` for '*', `number` for '=' and '+'. `field` points to the
// entry that findStableField returned and is not owned.
struct Assignment {
    const StableField* field;
    char op;          // '=', '*' or '+'
    std::string text; // message-file bytes, for the texts
    std::int64_t number = 0;
    double factor = 1;
};

// Raised for a malformed command line. setCommand catches it as an Error together with failed
// conversions of values, so both end in kUsageError before a file is opened.
class UsageError : public Error {
  public:
    using Error::Error;
};

// An assignment when the text before "=" (or "*=", "+=") looks like a field
// name; nothing when the argument is a file.
std::optional<Assignment> parseAssignment(const std::string& argument) {
    // The first "=" splits the argument, so a value may hold further ones. In "abc*=1.5" it stands
    // at 4, the "*" before it becomes the operator, and the name is the 3 characters "abc".
    auto eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return std::nullopt;
    char op = '=';
    std::size_t nameEnd = eq;
    if (argument[eq - 1] == '*' || argument[eq - 1] == '+') {
        op = argument[eq - 1];
        --nameEnd;
    }
    std::string name = argument.substr(0, nameEnd);
    // One character that cannot be in a field name, such as a slash or a hyphen, makes the
    // argument a file. The cast is needed because isalnum is undefined for negative char values.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return std::nullopt;
    // Reached by "*=2" or "+=2", where nothing is left once the operator is taken off.
    if (name.empty())
        return std::nullopt;
    const StableField* field = findStableField(name);
    // What looks like a field name but is none stops the command, so a typing error is not taken
    // for a file.
    if (!field)
        throw UsageError("unknown field \"" + name + "\" in \"" + argument +
                         "\"; protowright-cli fields lists them");
    std::string value = argument.substr(eq + 1);
    Assignment a{field, op, {}, 0, 1};
    if (field->form == FieldForm::Text) {
        if (op != '=')
            throw UsageError("\"" + name + "\" is a text and can only be set with =");
        a.text = utf8ToCp1252(value, name);
        return a;
    }
    if (op == '*') {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it, so an older value would look
        // like a failure.
        errno = 0;
        a.factor = std::strtod(value.c_str(), &end);
        // An empty value needs its own test, since there the end pointer also stands on the
        // terminator. The end test refuses trailing text such as "2x", and isfinite refuses "inf"
        // and "nan", which strtod accepts.
        if (value.empty() || *end != '\0' || errno != 0 || !std::isfinite(a.factor))
            throw UsageError("'" + value + "' is not a valid factor in \"" + argument + "\"");
        return a;
    }
    a.number = strToInt(value);
    return a;
}

std::int64_t newValue(const Assignment& a, std::int64_t old) {
    if (a.op == '=')
        return a.number;
    if (a.op == '+')
        return old + a.number;
    // Halves round away from zero: 5 times 1.5 is 7.5 and gives 8, and -5 gives -8.
    double scaled = std::round(static_cast<double>(old) * a.factor);
    // Converting a double outside the int64 range is undefined, so such a product becomes the
    // nearest end of the range. The bounds lie a little inside the true limits, near 9.22e18, and
    // checkFieldRange judges the result afterwards.
    if (!(scaled > -9.0e18 && scaled < 9.0e18))
        return scaled < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<std::int64_t>(scaled);
}

} // namespace

// Works in two stages: the whole command line is sorted into assignments and files and checked,
// then the assignments are applied to each file in the order given. The two may be mixed freely on
// the command line.
int setCommand(Context& context, const std::vector<std::string>& arguments) {
    std::vector<Assignment> assignments;
    std::vector<std::string> files;
    try {
        for (const auto& argument : arguments) {
            if (auto a = parseAssignment(argument))
                assignments.push_back(*a);
            else
                files.push_back(argument);
        }
        if (assignments.empty())
            throw UsageError("set needs at least one FIELD=VALUE");
        if (files.empty())
            throw UsageError("set needs at least one item file");
        // Name and description live in the message file, so they cannot be set with names turned
        // off. This is settled here, before the first file could be changed.
        for (const auto& a : assignments)
            if (a.field->form == FieldForm::Text && !context.names)
                throw UsageError("setting " + std::string(a.field->name) +
                                 " needs the text files; leave out --no-names");
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }

    FieldNamer namer(context.paths);
    int status = kDone;
    for (const auto& file : files) {
        try {
            // The untouched copy decides at the end whether a write is needed; the assignments
            // work on `item` in memory. An error on the way therefore leaves the item file as it
            // was, even if earlier assignments succeeded.
            const std::string before = readItemFile(file);
            std::string item = before;
            std::optional<std::string> name, description;
            std::string changes;
            for (const auto& a : assignments) {
                const StableField& field = *a.field;
                // Asks the item as changed so far, not the one read. A field it lacks is skipped
                // with a message, the other assignments go on, and the exit code stays as it is.
                if (!itemHasField(item, field)) {
                    *context.err << "skipped " << quoted(file) << ": " << field.name
                                 << " is not a field of this " << itemKindLabel(itemKindCode(item))
                                 << " item of " << item.size() << " bytes\n";
                    continue;
                }
                // Only noted here and saved after the loop, when the numbers have passed their
                // checks. If the same text is given twice, the last one counts.
                if (field.form == FieldForm::Text) {
                    (field.naming == FieldNaming::ItemName ? name : description) = a.text;
                    changes += " " + std::string(field.name) + " set";
                    continue;
                }
                // Reads the current bytes, so assignments to one field build on each other: from
                // 10, "*=2" and then "+=1" give 20 and then 21.
                std::int64_t old = readFieldValue(item, field);
                std::int64_t value = newValue(a, old);
                try {
                    checkFieldRange(field, value);
                    // The range is checked even for an unchanged number, but the list and kind
                    // checks are for changes only, so an item may keep a number that has no list
                    // entry.
                    if (value != old) {
                        checkEntry(namer, context.names, field, value);
                        if (field.name == "kind")
                            checkKindChange(itemKindCode(item), value);
                    }
                } catch (const Error& e) {
                    throw Error(quoted(file) + ": " + e.what());
                }
                writeFieldValue(item, field, value);
                changes += " " + std::string(field.name) + " " + std::to_string(old) + " -> " +
                           std::to_string(value);
            }
            // Uses the item after the assignments: if the same command also changes textId, the
            // texts go to the new ID.
            saveTexts(namer, textIdOf(item), name, description);
            if (item != before)
                writeItemFile(file, item);
            if (!changes.empty())
                *context.out << file << ":" << changes << "\n";
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

// Prints a folder's items as tab-separated lines or as a JSON array, optionally of one kind. At
// most one of the two filters is set: a number filters by code, a word by label.
int listCommand(Context& context, const std::string& directory,
                const std::optional<std::string>& kind, bool json) {
    std::optional<int> wantedCode;
    std::optional<std::string> wantedLabel;
    if (kind) {
        try {
            std::int32_t code = strToInt(*kind);
            // The throw only jumps to the handler below, so its empty message is never shown. A
            // number out of range, such as 300, is then tried as a word, matches no label and ends
            // as a usage error.
            if (code < 0 || code > 255)
                throw Error("");
            wantedCode = code;
        } catch (const Error&) {
            bool known = *kind == "unknown";
            // Codes 0 to 6 are asked for their labels, so the accepted words are the very ones
            // compared with the items later. "unknown" is added by hand above.
            for (int code = 0; code < 7; ++code)
                known = known || *kind == itemKindLabel(code);
            if (!known) {
                *context.err << "unknown kind \"" << *kind
                             << "\"; use armor, container, drug, weapon, ammo, misc, key, "
                                "unknown or a kind code\n";
                return kUsageError;
            }
            wantedLabel = *kind;
        }
    }
    int status = kDone;
    std::vector<ListedItem> items;
    try {
        // The callback reports a problem and lets the listing go on with kSomeFailed noted; an
        // Error thrown by listFolder itself ends the command without a list.
        items = listFolder(directory, context.paths.proItemMsgFile, [&](const std::string& e) {
            *context.err << e << "\n";
            status = kSomeFailed;
        });
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }
    Json all = Json::array();
    // The text goes out in one write, not a few small ones per item.
    std::string text;
    for (const auto& item : items) {
        // A negative code means the kind is not known. Such an item matches neither a code from 0
        // to 255 nor an accepted word, so it appears only when no kind is asked for.
        std::string_view label = item.kindCode < 0 ? "-" : itemKindLabel(item.kindCode);
        if ((wantedCode && item.kindCode != *wantedCode) || (wantedLabel && label != *wantedLabel))
            continue;
        if (json) {
            Json entry;
            entry["file"] = item.fileName;
            entry["kind"] = std::string(label);
            // Missing values become null in JSON, where the text form has "-". The keys are there
            // for every item.
            entry["kindCode"] = item.kindCode < 0 ? Json() : Json(item.kindCode);
            entry["itemId"] = item.itemId ? Json(*item.itemId) : Json();
            entry["textId"] = item.textId ? Json(*item.textId) : Json();
            entry["name"] = cp1252ToUtf8(item.name);
            all.push_back(std::move(entry));
        } else {
            text.append(item.fileName).append("\t").append(label).append("\t");
            if (item.itemId) {
                char digits[16];
                // to_chars writes no terminator, so the text is taken up to the returned end. The
                // longest 32-bit number, with its sign, needs 11 of the 16 characters.
                auto end = std::to_chars(digits, digits + sizeof digits, *item.itemId).ptr;
                text.append(digits, end);
            } else {
                text += '-';
            }
            text += '\t';
            appendCp1252AsUtf8(text, item.name);
            text += '\n';
        }
    }
    // Expanding one level gives each item its own line; with no items the output is "[]".
    if (json)
        *context.out << dumpText(all, 1);
    else
        context.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    return status;
}

int extractCommand(std::ostream& out, std::ostream& err, const std::string& archive,
                   const std::string& pattern, const std::string& directory) {
    int status = kDone;
    try {
        // The first callback prints paths as they are reported, the second reports a failure and
        // marks the run as failed without stopping it.
        ExtractCounts counts = extractArchive(
            archive, pattern, directory, [&](const std::string& path) { out << path << "\n"; },
            [&](const std::string& message) {
                err << message << "\n";
                status = kSomeFailed;
            });
        if (counts.matched == 0) {
            err << "No file of the archive " << quoted(archive) << " matches " << quoted(pattern)
                << "\n";
            status = kSomeFailed;
        }
    } catch (const ArchiveError& e) {
        // Handlers are tried in order. Standing first, this one prints the message as it is, while
        // the one below adds the archive's name to other errors.
        err << e.what() << "\n"; // names the archive
        status = kSomeFailed;
    } catch (const Error& e) {
        err << "Cannot open file " << quoted(archive) << ". " << e.what() << "\n";
        status = kSomeFailed;
    }
    return status;
}

int fieldsCommand(std::ostream& out) {
    // The nibble forms name their bits because two fields can share one byte. Texts show "-" here
    // and under OFFSET, as they have no place in the item's bytes.
    auto width = [](const StableField& f) -> std::string {
        switch (f.form) {
        case FieldForm::LowNibble:
            return "bits 0-3";
        case FieldForm::HighNibble:
            return "bits 4-7";
        case FieldForm::Text:
            return "-";
        default:
            return std::to_string(f.width);
        }
    };
    // setw holds for the next value only and is repeated for each column, while left stays set on
    // the stream. A value longer than its column is not cut and pushes the rest of its row to the
    // right.
    out << std::left << std::setw(24) << "FIELD" << std::setw(11) << "ITEMS" << std::setw(8)
        << "OFFSET" << std::setw(10) << "WIDTH"
        << "MEANING\n";
    for (const auto& f : stableFields()) {
        std::string items = f.area == Area::Header ? "all" : std::string(kindTextOf(f.area));
        std::string offset = f.form == FieldForm::Text ? "-" : std::to_string(f.offset);
        out << std::setw(24) << f.name << std::setw(11) << items << std::setw(8) << offset
            << std::setw(10) << width(f) << f.meaning << "\n";
    }
    return kDone;
}

} // namespace pw::cli
