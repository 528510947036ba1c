/*
 * Scans ini-style text line by line, carrying the name of the current section until a matching
 * number line files it in the map. Loading from a path reads the file and hands its bytes to the
 * same scan.
 */
#include "text/AiPackets.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "text/TextFile.h"
#include "text/TextLines.h"

namespace pw {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::map<std::int32_t, std::string> aiPackets(std::string_view text) {
    std::map<std::int32_t, std::string> packets;
    std::string section;
    for (const auto& raw : splitLines(text)) {
        const std::string_view line = trimmed(raw);
        if (line.starts_with('[') && line.ends_with(']')) {
            // An empty "[]" clears the section, so number lines under it are passed over until the
            // next header.
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos || section.empty() ||
            !equalIgnoringAsciiCase(trimmed(line.substr(0, eq)), "packet_num"))
            continue;
        try {
            // emplace leaves a number already present alone, which is how the first section keeps
            // it.
            packets.emplace(strToInt(std::string(trimmed(line.substr(eq + 1)))), section);
        } catch (const Error&) {
            // not a number: no packet of this section
        }
    }
    return packets;
}

std::map<std::int32_t, std::string> loadAiPackets(const std::string& path) {
    return aiPackets(readTextFile(resolveFileName(path)));
}

} // namespace pw
