#include "cli/ItemText.h"

#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

namespace pw::cli {
namespace {

// One line per field: line breaks and backslashes of a text are escaped.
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

std::string runName(const ByteRun& run) {
    return std::to_string(run.offset) + "-" +
           std::to_string(run.offset + static_cast<int>(run.bytes.size()) - 1);
}

} // namespace

std::string showItem(std::string_view item, FieldNamer* namer) {
    std::string text;
    for (const auto& field : kItemFields) {
        if (!itemHasField(item, field))
            continue;
        if (field.isText()) {
            if (namer)
                text.append(field.name)
                    .append(": ")
                    .append(oneLine(cp1252ToUtf8(*namer->nameOf(field, item))))
                    .append("\n");
            continue;
        }
        text.append(field.name).append(": ").append(std::to_string(readFieldValue(item, field)));
        if (namer) {
            auto name = namer->nameOf(field, item);
            if (name && !name->empty())
                text.append(" (").append(oneLine(cp1252ToUtf8(*name))).append(")");
        }
        text += '\n';
    }
    text.append("size: ").append(std::to_string(item.size())).append("\n");
    for (const auto& run : hiddenByteRuns(item))
        text.append("bytes ")
            .append(runName(run))
            .append(": ")
            .append(toHex(run.bytes))
            .append("\n");
    return text;
}

} // namespace pw::cli
