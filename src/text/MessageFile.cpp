#include "text/MessageFile.h"

#include "common/ByteSearch.h"
#include "common/FileIo.h"
#include "common/NumberText.h"
#include "text/MessageIndex.h"
#include "text/NameKeys.h"

#include <stdexcept>

namespace pw {

std::string_view msgReadableBytes(std::string_view content) {
    return content.substr(0, content.find('\x1A'));
}

std::optional<MsgGroup> nextMsgGroup(std::string_view bytes, std::size_t from) {
    std::size_t open = bytes.find('{', from);
    if (open == std::string_view::npos)
        return std::nullopt;
    std::size_t close = bytes.find('}', open + 1);
    if (close == std::string_view::npos)
        return MsgGroup{bytes.substr(open + 1), bytes.size()};
    return MsgGroup{bytes.substr(open + 1, close - open - 1), close + 1};
}

std::string_view msgTextAfterKey(std::string_view bytes, std::size_t keyEnd) {
    std::size_t afterDropped = std::min(keyEnd + 2, bytes.size());
    auto text = nextMsgGroup(bytes, afterDropped);
    return text ? text->content : std::string_view{};
}

std::string msgTextIn(std::string_view content, std::string_view key) {
    std::string_view bytes = msgReadableBytes(content);
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(bytes, pos)) {
        if (group->content == key)
            return std::string(msgTextAfterKey(bytes, group->end));
        pos = group->end;
    }
    return {};
}

std::string getMsgText(const std::string& path, std::string_view key) {
    // A group holding the key starts with "{" + key. The file is first scanned
    // for that alone, block by block with nothing kept, so that a key it lacks
    // costs one pass over its bytes; only where it occurs is the file read
    // whole and its groups looked through.
    const std::string file = resolveFileName(path);
    const std::string opening = "{" + std::string(key);
    const std::size_t overlap = opening.size() - 1; // of an opening across two blocks
    std::string carried;                            // the last bytes of the blocks before
    std::string border;
    bool mayMatch = false;
    scanFile(file, [&](std::string_view block) {
        border.assign(carried).append(block.substr(0, overlap));
        if (containsBytes(border, opening) || containsBytes(block, opening)) {
            mayMatch = true;
            return false;
        }
        carried.append(block.substr(block.size() > overlap ? block.size() - overlap : 0));
        carried.erase(0, carried.size() > overlap ? carried.size() - overlap : 0);
        return true;
    });
    return mayMatch ? msgTextIn(readFile(file), key) : std::string();
}

void fillFromMsg(std::vector<std::string>& entries, const std::string& path, std::int32_t first,
                 std::int32_t last, std::int32_t step) {
    if (step <= 0)
        throw std::invalid_argument("fillFromMsg needs a positive step");
    entries.clear();
    // Read once and indexed: each key is looked up as getMsgText would.
    const MessageIndex index(readFile(resolveFileName(path)));
    // Counted in 64 bits so that a range ending near the 32-bit limit stops
    // instead of wrapping round.
    for (std::int64_t n = first; n <= last; n += step)
        entries.emplace_back(index.textOfNumber(static_cast<std::int32_t>(n)));
}

void fillCalibres(std::vector<std::string>& entries, const std::string& path) {
    entries.clear();
    const MessageIndex index(readFile(resolveFileName(path)));
    int count = kCalibreEntries;
    for (int i = kMaxCalibreEntries - 1; i >= kCalibreEntries; --i)
        if (!index.textOfNumber(300 + i).empty()) {
            count = i + 1;
            break;
        }
    for (int i = 0; i < count; ++i)
        entries.emplace_back(index.textOfNumber(300 + i));
}

} // namespace pw
