#include "cli/CommandSupport.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FieldCodec.h"
#include "text/Cp1252.h"
#include "text/MessageEdit.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace pw::cli {
namespace {

struct Assignment {
    const FieldSpec* field;
    char op;          // '=', '*' or '+'
    std::string text; // message-file bytes, for the texts
    std::int64_t number = 0;
    double factor = 1;
};

class UsageError : public Error {
  public:
    using Error::Error;
};

// An assignment when the text before "=" (or "*=", "+=") looks like a field
// name; nothing when the argument is a file.
std::optional<Assignment> parseAssignment(const std::string& argument) {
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
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_')
            return std::nullopt;
    if (name.empty())
        return std::nullopt;
    const FieldSpec* field = findField(name);
    if (!field)
        throw UsageError("unknown field \"" + name + "\" in \"" + argument +
                         "\"; protowright-cli fields lists them");
    std::string value = argument.substr(eq + 1);
    Assignment a{field, op, {}, 0, 1};
    if (field->isText()) {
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
    double scaled = std::round(static_cast<double>(old) * a.factor);
    if (!(scaled > -9.0e18 && scaled < 9.0e18))
        return scaled < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<std::int64_t>(scaled);
}

} // namespace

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
        for (const auto& a : assignments)
            if (a.field->isText() && !context.names)
                throw UsageError("setting " + std::string(a.field->name) +
                                 " needs the text files; leave out --no-names");
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }

    int status = kDone;
    for (const auto& file : files) {
        try {
            ItemEdit edit = openItem(context, file);
            std::string changes;
            for (const auto& a : assignments) {
                const FieldSpec& field = *a.field;
                if (!edit.has(field)) {
                    *context.err << "skipped " << quoted(file) << ": " << field.name
                                 << " is not a field of this " << itemKindLabel(edit.kindCode())
                                 << " item of " << edit.bytes().size() << " bytes\n";
                    continue;
                }
                if (field.isText()) {
                    if (field.id == FieldId::Name)
                        edit.setName(a.text);
                    else
                        edit.setDescription(a.text);
                    changes += " " + std::string(field.name) + " set";
                    continue;
                }
                const std::int64_t old = edit.get(field);
                const std::int64_t value = newValue(a, old);
                try {
                    checkFieldValue(field, value);
                    if (value != old)
                        edit.set(field, value);
                } catch (const Error& e) {
                    throw Error(quoted(file) + ": " + e.what());
                }
                changes += " " + std::string(field.name) + " " + std::to_string(old) + " -> " +
                           std::to_string(value);
            }
            commitEdit(edit, context);
            if (!changes.empty())
                *context.out << file << ":" << changes << "\n";
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

} // namespace pw::cli
