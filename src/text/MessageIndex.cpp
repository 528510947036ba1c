#include "text/MessageIndex.h"

#include "text/MessageFile.h"

namespace pw {

MessageIndex::MessageIndex(std::string content) : m_content(std::move(content)) {
    m_readable = msgReadableBytes(m_content);
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(m_readable, pos)) {
        m_firstGroupEnd.try_emplace(group->content, group->end);
        pos = group->end;
    }
}

std::string MessageIndex::text(std::string_view key) const {
    auto found = m_firstGroupEnd.find(key);
    if (found == m_firstGroupEnd.end())
        return {};
    return std::string(msgTextAfterKey(m_readable, found->second));
}

} // namespace pw
