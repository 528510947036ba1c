/*
 * Puts listing entries in order by the UTF-16 text they show: first with case folded, then by the
 * exact units. Two entries can be compared directly through their built texts; a whole listing
 * instead packs the texts into two parallel byte buffers, one plain and one folded, and sorts
 * positions with memcmp. Both ways share the same folding and decoding rules and must change
 * together. The keys are filled entry by entry, prefix then file name, and each entry is closed
 * before the order is asked for.
 */
#include "item/ListingOrder.h"

#include "common/Unicode.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pw {
namespace {

// File names are UTF-8; a byte that does not begin a valid sequence stands for
// the replacement character, as the window's decoding shows it.
void appendFileName(std::u16string& out, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        long c = nextUtf8(name, i);
        // A bad byte costs one step only, so a valid sequence right behind it is still decoded.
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
        // Both units widen to int before the subtraction, so the difference keeps its sign; when
        // one text begins the other, the shorter sorts first.
        int diff = foldListingUnit(a[i]) - foldListingUnit(b[i]);
        if (diff != 0)
            return diff;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// Gives exactly one unit for each unit, which the sort keys rely on for equal lengths. Surrogates
// come back unchanged, so characters above U+FFFF keep their case.
char16_t foldListingUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0xB5)
        return c;
    if (c == 0xB5)
        return 0x03BC; // micro sign folds to Greek mu
    // 0xD7 is the multiplication sign; adding 32 would make it the division sign, 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    if (c < 0x100)
        return c;
    if (c == 0x178)
        return 0xFF;
    if (c == 0x17F)
        return u's';
    // Must stand before the next range, where 0x130 \| 1 would give 0x131 and make the two letters
    // equal.
    if (c == 0x130 || c == 0x131)
        return c; // the dotted capital I and the dotless small i fold to nothing else
    // Capitals are even here and their small letters the odd number after: 0x100 and 0x101 both
    // give 0x101.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return static_cast<char16_t>(c | 1);
    // In these runs the capitals are odd instead: 0x139 becomes 0x13A, and 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return static_cast<char16_t>((c & 1) ? c + 1 : c);
    if (c == 0x3C2)
        return 0x3C3; // final sigma
    // 0x3A2 is no letter, and adding 32 would turn it into the final sigma.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 32);
    if (c == 0x1E9E)
        return 0xDF; // capital sharp s
    if (c == 0x212A)
        return u'k'; // Kelvin sign
    if (c == 0x212B)
        return 0xE5; // Angstrom sign
    if (c >= 0xFF21 && c <= 0xFF3A)
        return static_cast<char16_t>(c + 32); // fullwidth Latin capitals
    return c;
}

std::u16string listingText(const ItemListEntry& entry) {
    std::u16string text;
    // The text must end with the file name, or this length is wrong; it is 0 when the text is the
    // name alone. The split matters because the part before the name is in code page 1252 and the
    // name in UTF-8.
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
    // Texts equal but for case fall back to their units, so "A.pro" comes before "a.pro";
    // identical texts give false both ways, as a sort needs.
    return c != 0 ? c < 0 : ta < tb;
}

namespace {

// A unit as two bytes, high byte first.
using UnitBytes = std::array<char, 2>;

// With the high byte first, memcmp orders units by number: 0x00FF is 00 FF and sorts before
// 0x0100, which is 01 00.
UnitBytes bytesOf(char16_t unit) {
    return {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
}

struct CodePageUnit {
    UnitBytes unit;
    UnitBytes folded;
};

// Each byte of the code page as the unit the window compares, and folded.
const std::array<CodePageUnit, 256>& codePageUnits() {
    static const std::array<CodePageUnit, 256> table = [] {
        std::array<CodePageUnit, 256> units{};
        for (int b = 0; b < 256; ++b) {
            auto unit = static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(b)));
            units[static_cast<std::size_t>(b)] = {bytesOf(unit), bytesOf(foldListingUnit(unit))};
        }
        return units;
    }();
    return table;
}

} // namespace

void ListingKeys::reserve(std::size_t entries, std::size_t textBytes) {
    m_ends.reserve(entries);
    // No input byte yields more than one unit of two bytes (a four-byte sequence gives two units),
    // so twice the text size is enough for each buffer.
    m_folded.reserve(2 * textBytes);
    m_units.reserve(2 * textBytes);
}

void ListingKeys::addUnit(char16_t unit) {
    UnitBytes plain = bytesOf(unit), folded = bytesOf(foldListingUnit(unit));
    m_units.append(plain.data(), plain.size());
    m_folded.append(folded.data(), folded.size());
}

void ListingKeys::addCodePage(std::string_view bytes) {
    const auto& table = codePageUnits();
    // One offset serves both buffers because they always have the same size; whatever adds to one
    // must add as much to the other.
    std::size_t at = m_units.size();
    m_units.resize(at + 2 * bytes.size());
    m_folded.resize(at + 2 * bytes.size());
    char* units = m_units.data() + at;
    char* folded = m_folded.data() + at;
    for (unsigned char b : bytes) {
        std::memcpy(units, table[b].unit.data(), 2);
        std::memcpy(folded, table[b].folded.data(), 2);
        units += 2;
        folded += 2;
    }
}

void ListingKeys::addFileName(std::string_view name) {
    // As appendFileName: UTF-8, a byte that begins no valid sequence for U+FFFD.
    std::size_t i = 0;
    while (i < name.size()) {
        // ASCII reads the same in both: its runs go in as code page bytes.
        std::size_t ascii = i;
        while (ascii < name.size() && static_cast<unsigned char>(name[ascii]) < 0x80)
            ++ascii;
        addCodePage(name.substr(i, ascii - i));
        // Stops before decoding at the end of the name; an empty name leaves here too.
        if (ascii == name.size())
            break;
        i = ascii;
        long c = nextUtf8(name, i);
        if (c < 0) {
            addUnit(u'\uFFFD');
            ++i;
        } else if (c < 0x10000) {
            addUnit(static_cast<char16_t>(c));
        } else {
            // Splits a character above U+FFFF into a surrogate pair: U+1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            c -= 0x10000;
            addUnit(static_cast<char16_t>(0xD800 + (c >> 10)));
            addUnit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
}

void ListingKeys::endEntry() {
    // Ends are counted in bytes, not units. Text added after the last end belongs to no entry and
    // is not sorted.
    m_ends.push_back(m_units.size());
}

std::vector<std::size_t> ListingKeys::order() const {
    struct Key {
        std::size_t start, length, index;
    };
    // Each entry starts where the one before ended: ends of 10 and 16 give the first key start 0
    // and length 10, the second start 10 and length 6.
    std::vector<Key> keys(m_ends.size());
    for (std::size_t i = 0, start = 0; i < keys.size(); start = m_ends[i], ++i)
        keys[i] = {start, m_ends[i] - start, i};
    const char* folded = m_folded.data();
    const char* units = m_units.data();
    // Folding keeps the number of units, so texts equal but for case have equal
    // lengths. The position breaks the last ties, which makes the sort stable.
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        int c = std::memcmp(folded + a.start, folded + b.start, std::min(a.length, b.length));
        if (c == 0 && a.length != b.length)
            return a.length < b.length;
        // Reached with equal lengths only, so the length of one serves for both.
        if (c == 0)
            c = std::memcmp(units + a.start, units + b.start, a.length);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    // Element k of the result is the position, in the order added, of the entry that belongs at
    // place k.
    std::vector<std::size_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.index);
    return order;
}

std::vector<std::size_t> listingOrder(const std::vector<ItemListEntry>& entries) {
    ListingKeys keys;
    std::size_t bytes = 0;
    for (const auto& entry : entries)
        bytes += entry.text.size();
    keys.reserve(entries.size(), bytes);
    for (const auto& entry : entries) {
        std::string_view text = entry.text;
        keys.addCodePage(text.substr(0, text.size() - entry.fileName.size()));
        keys.addFileName(entry.fileName);
        keys.endEntry();
    }
    return keys.order();
}

void sortListing(std::vector<ItemListEntry>& entries) {
    std::vector<ItemListEntry> sorted;
    sorted.reserve(entries.size());
    // The order is complete before the first move and names each position once, so no entry is
    // read after it was moved from.
    for (std::size_t i : listingOrder(entries))
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}
} // namespace pw
