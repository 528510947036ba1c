#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace pw {

// A message file's content scanned once, for many lookups: text(key) returns
// exactly what msgTextIn(content, key) returns. The scan meets the same groups
// whatever the key, so the first group of each content decides.
class MessageIndex {
  public:
    explicit MessageIndex(std::string content);
    MessageIndex(const MessageIndex&) = delete; // the index points into its content
    MessageIndex& operator=(const MessageIndex&) = delete;

    std::string text(std::string_view key) const;

  private:
    std::string m_content;
    std::string_view m_readable;
    std::unordered_map<std::string_view, std::size_t> m_firstGroupEnd;
};

} // namespace pw
