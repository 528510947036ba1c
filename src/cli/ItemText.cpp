/*
 * Turns a record, or bytes that could not be read as one, into plain text with one fact per line.
 * For a record, the type's field table drives the output: the fields the record holds come first,
 * then its size, then the bytes left over as hexadecimal runs. Every name passes through
 * cp1252ToUtf8 and then oneLine, so a line break inside a name cannot split its line.
 */
#include "cli/ItemText.h"

#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

namespace pw::cli {

// Backslashes are doubled so that a real line break and a literal backslash followed by n stay
// distinguishable in the result.
std::string oneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\t')
            line += "\\t";
        else
            line += c;
    }
    return line;
}

namespace {

// Both ends are inclusive: 4 bytes at offset 12 give "12-15", a single byte gives "12-12". An
// empty run would give an end before its start.
std::string runName(const ByteRun& run) {
    return std::to_string(run.offset) + "-" +
           std::to_string(run.offset + static_cast<int>(run.bytes.size()) - 1);
}

} // namespace

std::string showItem(const RecordType& record, std::string_view item, FieldNamer* namer,
                     const std::function<void(const std::string&)>& onNameError) {
    std::string text;
    // Dereferences `namer` unchecked, so each use below tests it first.
    auto nameOf = [&](const FieldSpec& field) -> std::optional<std::string> {
        try {
            return namer->nameOf(field, item);
        } catch (const Error& e) {
            if (onNameError)
                onNameError(e.what());
            return std::nullopt;
        }
    };
    text.append("type: ").append(record.noun).append("\n");
    for (const auto& field : record.fields) {
        if (!record.has(item, field))
            continue;
        // A text field has no number to show, so it must leave the loop before readFieldValue. An
        // empty text still gets its line, while a missing one gets none.
        if (field.isText()) {
            if (namer)
                if (auto name = nameOf(field))
                    text.append(field.name)
                        .append(": ")
                        .append(oneLine(cp1252ToUtf8(*name)))
                        .append("\n");
            continue;
        }
        text.append(field.name).append(": ").append(std::to_string(readFieldValue(item, field)));
        if (namer) {
            auto name = nameOf(field);
            if (name && !name->empty())
                text.append(" (").append(oneLine(cp1252ToUtf8(*name))).append(")");
        }
        text += '\n';
    }
    text.append("size: ").append(std::to_string(item.size())).append("\n");
    for (const auto& run : hiddenByteRuns(record, item))
        text.append("bytes ")
            .append(runName(run))
            .append(": ")
            .append(toHex(run.bytes))
            .append("\n");
    return text;
}

std::string showDamaged(std::string_view bytes, const std::string& reason) {
    std::string text =
        "error: " + oneLine(reason) + "\nsize: " + std::to_string(bytes.size()) + "\n";
    // substr shortens the last piece: 20 bytes give "0-15" and "16-19", and empty input gives no
    // byte lines.
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        const std::string_view line = bytes.substr(at, 16);
        text.append("bytes ")
            .append(std::to_string(at))
            .append("-")
            .append(std::to_string(at + line.size() - 1))
            .append(": ")
            .append(toHex(line))
            .append("\n");
    }
    return text;
}

} // namespace pw::cli
