#include "text/NameDesc.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "text/CaseFold.h"
#include "text/TextFile.h"
#include "text/TextLines.h"

#include <algorithm>
#include <cstdint>

namespace pw {
namespace {

constexpr char kEndOfFileMark = 26;

std::string entryLine(std::string_view key, std::string_view text) {
    std::string line;
    line.reserve(key.size() + text.size() + 6);
    line.append("{").append(key).append("}{}{").append(text).append("}");
    return line;
}

// Puts the new entry in place of the first line equal to the old one, or after
// the last line. A new text with line breaks takes as many lines as it spans.
void replaceOrAppend(std::vector<std::string>& lines, std::string_view key,
                     std::string_view oldText, std::string_view newText) {
    std::string oldLine = entryLine(key, oldText);
    auto newLines = splitLines(entryLine(key, newText));
    auto found = lines.begin();
    while (found != lines.end() && !equalIgnoringCase1252(*found, oldLine))
        ++found;
    if (found != lines.end())
        found = lines.erase(found);
    else
        found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(kEndOfFileMark) != std::string::npos;
        }); // readers stop at the mark: lines behind it would never be found
    lines.insert(found, newLines.begin(), newLines.end());
}

std::string descriptionKey(std::string_view textId) {
    auto id = static_cast<std::uint32_t>(strToInt(textId));
    return intToStr(static_cast<std::int32_t>(id + 1u));
}

} // namespace

void saveNameDesc(NameDescState& state, const std::string& proItemMsgFile, std::string_view textId,
                  std::string_view name, std::string_view desc,
                  const std::function<void()>& writeItem) {
    std::string path = resolveFileName(proItemMsgFile);
    std::string content = readTextFile(path);
    state.textLines = splitLines(content);

    std::vector<std::string> lines = state.textLines;
    replaceOrAppend(lines, textId, state.oldName, name);
    replaceOrAppend(lines, descriptionKey(textId), state.oldDesc, desc);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    bool endedWithBreak = !content.empty() && (content.back() == '\n' || content.back() == '\r');
    if (endedWithBreak)
        out += "\r\n";
    writeTextFile(path, out);

    if (writeItem) {
        try {
            writeItem();
        } catch (const std::exception& itemFailure) {
            // The two files stay in step: the names go back to what they were.
            try {
                writeTextFile(path, content);
            } catch (const std::exception& restoreFailure) {
                throw Error(errorText(itemFailure) + "\n" + restoreFailure.what());
            }
            throw;
        }
    }

    state.textLines = std::move(lines);
    state.oldName = name;
    state.oldDesc = desc;
}

} // namespace pw
