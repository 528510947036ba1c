#include "text/MessageIndex.h"

#include "text/MessageFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pw {
namespace {

// The number whose decimal text (intToStr) is exactly `text`: no sign but a
// leading "-", no leading zero, no "-0", within 32 bits. Only such a text can
// equal a key made of a number, and each number has one.
std::optional<std::int32_t> decimalNumber(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && text.size() > 1))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Digits and minus signs only: a key of that kind can only equal a group of
// that kind.
bool numberLike(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789-") == std::string_view::npos;
}

} // namespace

MessageIndex::MessageIndex(std::string content) : m_content(std::move(content)) {
    m_readable = msgReadableBytes(m_content);
    std::size_t pos = 0;
    while (auto group = nextMsgGroup(m_readable, pos)) {
        if (auto number = decimalNumber(group->content))
            m_numbered.push_back({*number, group->end});
        else if (numberLike(group->content))
            m_numberLike.push_back({group->content, group->end});
        else
            ++m_namedGroups;
        pos = group->end;
    }
    auto byContent = [](const Spelt& a, const Spelt& b) { return a.content < b.content; };
    std::stable_sort(m_numberLike.begin(), m_numberLike.end(), byContent);
    m_numberLike.erase(
        std::unique(m_numberLike.begin(), m_numberLike.end(),
                    [](const Spelt& a, const Spelt& b) { return a.content == b.content; }),
        m_numberLike.end());
    // Files list their keys in rising order as a rule; stable, so that the
    // first group of a number stays in front of its repeats.
    auto byNumber = [](const Numbered& a, const Numbered& b) { return a.number < b.number; };
    if (!std::is_sorted(m_numbered.begin(), m_numbered.end(), byNumber))
        std::stable_sort(m_numbered.begin(), m_numbered.end(), byNumber);
    auto repeats =
        std::unique(m_numbered.begin(), m_numbered.end(),
                    [](const Numbered& a, const Numbered& b) { return a.number == b.number; });
    m_numbered.erase(repeats, m_numbered.end());
}

std::size_t MessageIndex::numberedGroupEnd(std::int32_t number) const {
    auto found = std::lower_bound(m_numbered.begin(), m_numbered.end(), number,
                                  [](const Numbered& a, std::int32_t n) { return a.number < n; });
    return found != m_numbered.end() && found->number == number ? found->groupEnd : kNone;
}

std::size_t MessageIndex::namedGroupEnd(std::string_view key) const {
    if (numberLike(key)) {
        auto found =
            std::lower_bound(m_numberLike.begin(), m_numberLike.end(), key,
                             [](const Spelt& a, std::string_view k) { return a.content < k; });
        return found != m_numberLike.end() && found->content == key ? found->groupEnd : kNone;
    }
    std::call_once(m_namedOnce, [this] {
        m_named.reserve(m_namedGroups);
        std::size_t pos = 0;
        while (auto group = nextMsgGroup(m_readable, pos)) {
            if (!decimalNumber(group->content) && !numberLike(group->content))
                m_named.try_emplace(group->content, group->end);
            pos = group->end;
        }
    });
    auto found = m_named.find(key);
    return found == m_named.end() ? kNone : found->second;
}

std::string MessageIndex::text(std::string_view key) const {
    return std::string(textView(key));
}

std::string_view MessageIndex::textView(std::string_view key) const {
    auto number = decimalNumber(key);
    std::size_t end = number ? numberedGroupEnd(*number) : namedGroupEnd(key);
    return end == kNone ? std::string_view() : msgTextAfterKey(m_readable, end);
}

std::string_view MessageIndex::textOfNumber(std::int32_t number) const {
    std::size_t end = numberedGroupEnd(number);
    return end == kNone ? std::string_view() : msgTextAfterKey(m_readable, end);
}

} // namespace pw
