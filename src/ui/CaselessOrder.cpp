#include "ui/CaselessOrder.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace pw::ui {
namespace {

// Writes `code` at `out` in UTF-8's layout, which any value below 0x110000
// fits, surrogates too: bytes compared in order compare the values in order.
// Returns the end of what it wrote.
char* putOrdered(char* out, char32_t code) {
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

} // namespace

std::vector<qsizetype> caselessOrder(const QList<QString>& texts) {
    // Qt compares ignoring case unit by unit: each UTF-16 unit folded alone,
    // except that a low surrogate after a high one stands for the folded
    // character of the pair. The folded values of all texts, end to end, as
    // bytes that compare as the values do.
    std::string folded;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // start, length
    spans.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        const std::size_t start = folded.size();
        folded.resize(start + 4 * static_cast<std::size_t>(text.size())); // room for the most
        char* out = folded.data() + start;
        char16_t last = 0;
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            char32_t code = unit;
            if (unit < 0x80) // ASCII folds its capitals alone
                code = unit >= 'A' && unit <= 'Z' ? unit + 32 : unit;
            else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                code = QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit));
            else
                code = QChar::toCaseFolded(code);
            last = unit;
            out = putOrdered(out, code);
        }
        folded.resize(static_cast<std::size_t>(out - folded.data()));
        spans.emplace_back(start, folded.size() - start);
    }
    std::vector<std::pair<std::string_view, qsizetype>> keyed;
    keyed.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        keyed.emplace_back(std::string_view(folded).substr(spans[i].first, spans[i].second),
                           static_cast<qsizetype>(i));
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first);
        return c != 0 ? c < 0
                      : QString::compare(texts[a.second], texts[b.second], Qt::CaseSensitive) < 0;
    });
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

} // namespace pw::ui
