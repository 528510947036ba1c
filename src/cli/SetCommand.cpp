/*
 * Changes fields of item files from arguments such as FIELD=VALUE, FIELD*=FACTOR and
 * FIELD+=NUMBER. setCommand first sorts the arguments into assignments and files, and any error
 * there ends it with kUsageError before a record is read. Then each file becomes a RecordEdit to
 * which the assignments are applied in the order given. Finished edits are collected in planned,
 * and writeBatch gets them together after duplicates are dropped. A file with an error is left out
 * of the plan, while the others go on.
 */
#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "common/VirtualFs.h"
#include "item/FieldCodec.h"
#include "item/FieldNamer.h"
#include "text/Cp1252.h"
#include "text/MessageEdit.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace pw::cli {
namespace {

// One parsed argument. Which value counts depends on the rest: text when isText is set, factor for
// '*', and number for '=' and '+'.
struct Assignment {
    std::string name; // a field of some type's; each record takes its own type's
    bool isText;      // name or description
    char op;          // '=', '*' or '+'
    std::string text; // message-file bytes, for the texts
    std::int64_t number = 0;
    double factor = 1;
};

class UsageError : public Error {
  public:
    using Error::Error;
};

// A number in the editor's forms, or a decimal beyond 32 bits, which the
// field's range check then names.
std::int64_t numberOf(const std::string& value, const std::string& field) {
    try {
        return strToInt(value);
    } catch (const Error&) {
        std::int64_t wide = 0;
        const char* end = value.data() + value.size();
        // std::from_chars takes no leading plus sign, so it is stepped over. The whole value must
        // be used up: "+5000000000" gives 5000000000, while "12x" stops at the x and is refused.
        auto [ptr, ec] =
            std::from_chars(value.data() + (value.starts_with('+') ? 1 : 0), end, wide);
        if (value.empty() || ec != std::errc() || ptr != end)
            throw UsageError("'" + value + "' is not a valid whole number for " + field);
        return wide;
    }
}

// An assignment when the text before "=" (or "*=", "+=") looks like a field
// name; nothing when the argument is a file.
std::optional<Assignment> parseAssignment(const std::string& argument) {
    // The first "=" splits the argument, so a text value may hold further ones.
    auto eq = argument.find('=');
    if (eq == std::string::npos || eq == 0)
        return std::nullopt;
    char op = '=';
    std::size_t nameEnd = eq;
    // For "a*=1.5" the "=" is at 2, so op becomes '*', nameEnd drops to 1 and the value is "1.5".
    if (argument[eq - 1] == '*' || argument[eq - 1] == '+') {
        op = argument[eq - 1];
        --nameEnd;
    }
    std::string name = argument.substr(0, nameEnd);
    // Other characters, such as a path separator, mean the argument is no assignment, and the
    // caller takes it for a file.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return std::nullopt;
    if (name.empty())
        return std::nullopt;
    if (name == kTypeName)
        throw UsageError("type is byte 0, which says what the file is: it cannot be set");
    // This asks only whether some record type has the field; whether a given record's type does is
    // tested per file in setCommand.
    if (!isFieldName(name))
        throw UsageError("unknown field \"" + name + "\" in \"" + argument +
                         "\"; protowright-cli fields lists them");
    std::string value = argument.substr(eq + 1);
    const bool isText = name == "name" || name == "description";
    Assignment a{name, isText, op, {}, 0, 1};
    if (isText) {
        if (op != '=')
            throw UsageError("\"" + name + "\" is a text and can only be set with =");
        a.text = utf8ToCp1252(value, name);
        checkMessageText(a.text, name);
        return a;
    }
    if (op == '*') {
        char* end = nullptr;
        errno = 0;
        a.factor = std::strtod(value.c_str(), &end);
        // Trailing characters and values out of a double's range are refused. The isfinite test is
        // needed as well, because strtod accepts "inf" and "nan" without an error.
        if (value.empty() || *end != '\0' || errno != 0 || !std::isfinite(a.factor))
            throw UsageError("'" + value + "' is not a valid factor in \"" + argument + "\"");
        return a;
    }
    a.number = numberOf(value, name);
    return a;
}

// The new number of `field`, which holds `old`; throws Error for a sum
// beyond 64 bits, which no field holds.
std::int64_t newValue(const Assignment& a, const FieldSpec& field, std::int64_t old) {
    if (a.op == '=')
        return a.number;
    if (a.op == '+') {
        // The limit is moved to the other side so that the test itself cannot overflow: with
        // a.number 3, an old value of INT64_MAX - 2 is above INT64_MAX - 3 and is refused.
        if ((a.number > 0 && old > INT64_MAX - a.number) ||
            (a.number < 0 && old < INT64_MIN - a.number))
            throw Error(std::to_string(old) + " + " + std::to_string(a.number) +
                        " is out of range for " + std::string(field.name) + " (" +
                        std::to_string(field.min()) + " to " + std::to_string(field.max()) + ")");
        return old + a.number;
    }
    // Halves round away from zero: 5 times 1.5 is 7.5 and becomes 8, and -5 becomes -8.
    double scaled = std::round(static_cast<double>(old) * a.factor);
    // Converting a double beyond the 64-bit range is undefined, so such a product becomes the
    // nearest extreme, which the caller hands to checkFieldValue. The bound of 9.0e18 lies a
    // little inside the real limit of about 9.22e18.
    if (!(scaled > -9.0e18 && scaled < 9.0e18))
        return scaled < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<std::int64_t>(scaled);
}

} // namespace

namespace {

// Whether an argument names an item file rather than an assignment: a path
// with "=" is a file when it exists.
bool isExistingFile(const Context& context, const std::string& argument) {
    if (argument == "-")
        return true;
    // A lookup that throws counts as no file, so the argument still gets its chance as an
    // assignment.
    try {
        if (context.layers)
            return context.layers->find(argument).has_value();
        return pathKind(argument) != PathKind::None;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

int setCommand(Context& context, const std::vector<std::string>& arguments,
               const std::vector<std::string>& filesOnly) {
    std::vector<Assignment> assignments;
    std::vector<std::string> files;
    try {
        for (const auto& argument : arguments) {
            // The file test comes before parsing, so an existing file whose name reads like an
            // assignment is taken as a file.
            if (argument.find('=') != std::string::npos && isExistingFile(context, argument))
                files.push_back(argument);
            else if (auto a = parseAssignment(argument))
                assignments.push_back(*a);
            else
                files.push_back(argument);
        }
        // These are never tried as assignments, whatever their names look like.
        files.insert(files.end(), filesOnly.begin(), filesOnly.end());
        if (assignments.empty())
            throw UsageError("set needs at least one FIELD=VALUE");
        if (files.empty())
            throw UsageError("set needs at least one item file");
        for (const auto& a : assignments)
            if (a.isText && !context.names)
                throw UsageError("setting " + a.name +
                                 " needs the text files; leave out --no-names");
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }

    // Every file is read and checked before any is written.
    FieldNamer namer(context.paths);
    std::vector<PlannedEdit> planned;
    bool failed = false;
    for (const auto& file : files) {
        try {
            RecordEdit edit = [&] {
                if (file != "-")
                    return openItem(context, file);
                // A filter: the record read from standard input goes to standard output.
                const std::string bytes = readInput(context, file);
                // The same bytes serve as the old and the new state, so the edit starts without a
                // change.
                return RecordEdit("-", bytes, bytes);
            }();
            const RecordType& record = edit.record();
            // A field of another type is refused, and the file left as it is.
            for (const auto& a : assignments)
                if (!record.findField(a.name))
                    throw Error(quoted(file) + ": " + a.name + " is not a field of " +
                                withArticle(record.noun));
            std::string changes;
            for (const auto& a : assignments) {
                const FieldSpec& field = fieldOf(record, a.name);
                // The type has the field but this record does not. That skips the one assignment
                // with a message and does not set failed; the remaining ones still apply.
                if (!edit.has(field)) {
                    const std::string kind =
                        record.hasKinds() ? std::string(record.kindLabel(edit.kindCode())) + " "
                                          : std::string();
                    *context.err << "skipped " << quoted(file) << ": " << field.name
                                 << " is not a field of this " << kind << record.noun << " of "
                                 << edit.bytes().size() << " bytes\n";
                    continue;
                }
                if (field.isText()) {
                    if (field.naming == FieldNaming::ItemName)
                        edit.setName(a.text);
                    else
                        edit.setDescription(a.text);
                    changes += " " + std::string(field.name) + " set";
                    continue;
                }
                const std::int64_t old = edit.get(field);
                std::int64_t value = old;
                try {
                    value = newValue(a, field, old);
                    // The check comes before the change, and a throw here leaves the whole file
                    // out of the plan, including assignments already applied to its edit.
                    checkFieldValue(field, value);
                    if (value != old)
                        edit.set(field, value);
                } catch (const Error& e) {
                    throw Error(quoted(file) + ": " + e.what());
                }
                // An assignment that leaves the number as it was is still listed, as in "5 -> 5".
                changes += " " + std::string(field.name) + " " + std::to_string(old) + " -> " +
                           std::to_string(value);
            }
            warnUnlisted(context, edit, namer, file);
            // Built before changes is moved into the plan below. It stays empty when each
            // assignment was skipped.
            std::string report = changes.empty() ? std::string() : file + ":" + changes;
            planned.push_back(
                {file, std::move(edit), std::move(report), std::move(changes), std::string()});
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            failed = true;
        }
    }
    // dropDuplicates stands on the left of || so that it runs even when failed is already true.
    failed = dropDuplicates(context, planned) || failed;
    return writeBatch(context, planned, failed);
}

} // namespace pw::cli
