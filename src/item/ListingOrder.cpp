#include "item/ListingOrder.h"

#include "common/Unicode.h"
#include "text/Cp1252.h"

#include <algorithm>

namespace pw {
namespace {

// File names are UTF-8; a byte that does not begin a valid sequence stands for
// the replacement character, as the window's decoding shows it.
void appendFileName(std::u16string& out, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        long c = nextUtf8(name, i);
        if (c < 0) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        appendUtf16(out, static_cast<char32_t>(c));
    }
}

int compareFolded(const std::u16string& a, const std::u16string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int diff = foldListingUnit(a[i]) - foldListingUnit(b[i]);
        if (diff != 0)
            return diff;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

char16_t foldListingUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0xB5)
        return c;
    if (c == 0xB5)
        return 0x03BC; // micro sign folds to Greek mu
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    if (c < 0x100)
        return c;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x17F)
        return u's';
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<char16_t>(c | 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return static_cast<char16_t>((c & 1) ? c + 1 : c);
    if (c == 0x3C2)
        return 0x3C3; // final sigma
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 32);
    return c;
}

std::u16string listingText(const ItemListEntry& entry) {
    std::u16string text;
    std::size_t prefix = entry.text.size() - entry.fileName.size();
    text.reserve(entry.text.size());
    for (std::size_t i = 0; i < prefix; ++i)
        appendUtf16(text, cp1252ToUnicode(static_cast<unsigned char>(entry.text[i])));
    appendFileName(text, entry.fileName);
    return text;
}

bool listingSortsBefore(const ItemListEntry& a, const ItemListEntry& b) {
    std::u16string ta = listingText(a), tb = listingText(b);
    int c = compareFolded(ta, tb);
    return c != 0 ? c < 0 : ta < tb;
}

std::vector<std::size_t> listingOrder(const std::vector<ItemListEntry>& entries) {
    // Each text is converted and folded once, not at every comparison:
    // comparing folded texts unit by unit is the comparison ignoring case.
    struct Key {
        std::u16string folded, text;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Key key{{}, listingText(entries[i]), i};
        key.folded = key.text;
        for (char16_t& c : key.folded)
            c = foldListingUnit(c);
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        int c = a.folded.compare(b.folded);
        return c != 0 ? c < 0 : a.text < b.text;
    });
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const auto& key : keys)
        order.push_back(key.index);
    return order;
}

void sortListing(std::vector<ItemListEntry>& entries) {
    std::vector<ItemListEntry> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : listingOrder(entries))
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}
} // namespace pw
