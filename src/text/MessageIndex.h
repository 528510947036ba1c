#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pw {

// A message file's content indexed for many lookups: text(key) returns
// exactly what msgTextIn(content, key) returns. The scan meets the same groups
// whatever the key, so the first group of each content decides.
//
// Keys are nearly always numbers in decimal, so the groups spelt as one are
// kept as numbers in a sorted table, with no text to hash or copy. Groups of
// digits and minus signs that spell no such number ("007", a number past 32
// bits) are few and kept in a table of their own, for keys of that kind. The
// other groups (names, descriptions) are indexed in a second scan, only when
// a key of letters is first asked for.
class MessageIndex {
  public:
    explicit MessageIndex(std::string content);
    MessageIndex(const MessageIndex&) = delete; // the index points into its content
    MessageIndex& operator=(const MessageIndex&) = delete;

    std::string text(std::string_view key) const;
    // text(key) as a view into the index's content.
    std::string_view textView(std::string_view key) const;

    // text(intToStr(number)), as a view into the index's content.
    std::string_view textOfNumber(std::int32_t number) const;

  private:
    struct Numbered {
        std::int32_t number;
        std::size_t groupEnd;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t numberedGroupEnd(std::int32_t number) const;
    std::size_t namedGroupEnd(std::string_view key) const;

    std::string m_content;
    std::string_view m_readable;
    struct Spelt {
        std::string_view content;
        std::size_t groupEnd;
    };
    std::vector<Numbered> m_numbered; // by number, the first group of each
    std::vector<Spelt> m_numberLike;  // by content, the first group of each
    std::size_t m_namedGroups = 0;    // the other groups, repeats included
    mutable std::once_flag m_namedOnce;
    mutable std::unordered_map<std::string_view, std::size_t> m_named;
};

} // namespace pw
