/*
 * Reads, changes and writes settings in the text form of a registry export. parse turns the text
 * into lines that hold both their raw text and, for values, the parsed name and data. render
 * writes only the raw text, which keeps comments, blank lines and data of other kinds, while find
 * and entries use only the parsed part. set must therefore always store both forms together. Lines
 * refer to their key by an index into m_sections, which is only ever appended to, so inserting
 * lines leaves the indexes valid.
 */
#include "settings/HiveFile.h"

#include "common/AsciiText.h"
#include "settings/Utf16.h"

#include <cstdio>

namespace pw {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads a quoted string at the start of `s` (which begins with '"'), undoing
// the two escapes of the form; advances `s` past the closing quote.
std::optional<std::string> parseQuoted(std::string_view& s) {
    std::string out;
    // Starts at 1 to pass the opening quote. On failure `s` is left as it was.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (s[i] == '\\') {
            // A lone backslash makes the string malformed: "C:\\dir" is read as C:\dir, while
            // "C:\dir" is refused.
            if (i + 1 == s.size() || (s[i + 1] != '\\' && s[i + 1] != '"'))
                return std::nullopt;
            ++i;
        }
        out += s[i];
    }
    return std::nullopt;
}

// The reverse of parseQuoted. It has no escape for line breaks, so setString keeps texts with
// those away from it.
std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Each pair has its low byte first, so 41 00 is the letter A. Reading ends at the first zero unit,
// and an odd byte at the end is dropped.
std::string textOfUtf16Le(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (unit == 0)
            break;
        units += unit;
    }
    return utf16ToUtf8(units);
}

// The data after "name=": a quoted string, dword:, hex(n): or hex: bytes, or
// the "-" of a deleted value.
std::optional<HiveValue> parseData(std::string_view data) {
    HiveValue v;
    if (!data.empty() && data.front() == '"') {
        auto text = parseQuoted(data);
        // Only blanks may follow the closing quote.
        if (!text || !trim(data).empty())
            return std::nullopt;
        v.type = HiveValue::Type::String;
        v.text = std::move(*text);
        return v;
    }
    if (startsWithIgnoringAsciiCase(data, "dword:")) {
        auto number = parseHexDigits(trim(data.substr(6)), 8);
        if (!number)
            return std::nullopt;
        v.type = HiveValue::Type::Dword;
        v.dword = *number;
        return v;
    }
    if (startsWithIgnoringAsciiCase(data, "hex")) {
        data.remove_prefix(3);
        std::uint32_t kind = 3; // REG_BINARY
        if (!data.empty() && data.front() == '(') {
            auto close = data.find(')');
            auto number = close == std::string_view::npos
                              ? std::nullopt
                              : parseHexDigits(data.substr(1, close - 1), 8);
            if (!number)
                return std::nullopt;
            kind = *number;
            data.remove_prefix(close + 1);
        }
        if (data.empty() || data.front() != ':')
            return std::nullopt;
        data = trim(data.substr(1));
        std::string bytes;
        while (!data.empty()) {
            auto comma = data.find(',');
            // Without a comma the count is npos, so the last byte takes the rest of the data.
            auto byte = parseHexDigits(trim(data.substr(0, comma)), 2);
            if (!byte)
                return std::nullopt;
            bytes += static_cast<char>(*byte);
            if (comma == std::string_view::npos)
                break;
            data.remove_prefix(comma + 1);
            // A comma must be followed by another byte, so "hex:01," is refused, while "hex:"
            // alone is an empty value.
            if (trim(data).empty())
                return std::nullopt;
        }
        if (kind == 1 || kind == 2) {
            v.type = kind == 1 ? HiveValue::Type::String : HiveValue::Type::ExpandString;
            v.text = textOfUtf16Le(bytes);
        } else if (kind == 4 && bytes.size() == 4) {
            v.type = HiveValue::Type::Dword;
            // The bytes are stored lowest first, so they are taken from the last one back:
            // 2a,01,00,00 gives 0x12a, which is 298.
            for (int i = 3; i >= 0; --i)
                v.dword = v.dword << 8 | static_cast<unsigned char>(bytes[i]);
        }
        // Other kinds, and a kind 4 that is not four bytes long, are accepted with the type a new
        // HiveValue has. Their data lives on in the line's raw text.
        return v;
    }
    if (data == "-") {
        v.type = HiveValue::Type::Deleted;
        return v;
    }
    return std::nullopt;
}

} // namespace

// One malformed line refuses the whole text, so a caller never gets a file with some values
// silently dropped. An empty text is a valid file without lines.
std::optional<HiveFile> HiveFile::parse(std::string_view text) {
    HiveFile file;
    if (text.substr(0, kBom.size()) == kBom) {
        file.m_bom = kBom;
        text.remove_prefix(kBom.size());
    }
    if (text.empty())
        return file;

    std::vector<std::string> physical;
    // Line breaks are taken off here, "\r\n" as well as "\n", and render puts back "\n". A break
    // at the very end does not add an empty line.
    for (std::size_t start = 0; start < text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        physical.emplace_back(line);
        start = end + 1;
    }
    if (trim(physical.front()) != kHeader)
        return std::nullopt;

    std::size_t section = kNoSection;
    for (std::size_t i = 0; i < physical.size(); ++i) {
        Line line;
        line.raw = physical[i];
        line.section = section;
        std::string_view body = trim(physical[i]);
        if (i == 0 || body.empty() || body.front() == ';') {
            file.m_lines.push_back(std::move(line));
            continue;
        }
        if (body.front() == '[') {
            // Fewer than three characters would be a key without a name.
            if (body.back() != ']' || body.size() < 3)
                return std::nullopt;
            section = file.m_sections.size();
            // A key that comes twice gets two entries. Lookups compare the names, not the indexes,
            // and so see the values of both.
            file.m_sections.emplace_back(body.substr(1, body.size() - 2));
            line.section = section;
            file.m_lines.push_back(std::move(line));
            continue;
        }
        if (section == kNoSection)
            return std::nullopt;

        std::string_view rest = body;
        // "@" stands for the key's default value, which is held as an empty name.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else if (rest.front() == '"') {
            auto name = parseQuoted(rest);
            if (!name)
                return std::nullopt;
            line.name = std::move(*name);
        } else {
            return std::nullopt;
        }
        rest = trim(rest);
        if (rest.empty() || rest.front() != '=')
            return std::nullopt;
        std::string data(trim(rest.substr(1)));
        // Hex data may go on over further lines, each ending in a backslash.
        if (startsWithIgnoringAsciiCase(data, "hex")) {
            // "hex:01,\" followed by "02" becomes "hex:01,02". Moving `i` on keeps the outer loop
            // from reading the added lines again, and the raw text keeps the breaks so that it is
            // rendered as it was laid out.
            while (!data.empty() && data.back() == '\\') {
                if (++i == physical.size())
                    return std::nullopt;
                data.pop_back();
                data += trim(physical[i]);
                line.raw += '\n';
                line.raw += physical[i];
            }
        }
        auto value = parseData(data);
        if (!value)
            return std::nullopt;
        line.isValue = true;
        line.value = std::move(*value);
        file.m_lines.push_back(std::move(line));
    }
    return file;
}

std::string HiveFile::render() const {
    if (m_lines.empty())
        return m_bom;
    std::string out = m_bom;
    for (const Line& line : m_lines) {
        out += line.raw;
        out += '\n';
    }
    return out;
}

std::optional<HiveValue> HiveFile::find(std::string_view key, std::string_view name) const {
    // The search goes on to the end because the last line counts when a value is given twice. If
    // that last line deletes the value, the result is nothing even though an earlier line set it.
    std::optional<HiveValue> found;
    for (const Line& line : m_lines)
        if (line.isValue && equalIgnoringAsciiCase(m_sections[line.section], key) &&
            equalIgnoringAsciiCase(line.name, name))
            found = line.value;
    if (found && found->type == HiveValue::Type::Deleted)
        return std::nullopt;
    return found;
}

// Lists the lines as they stand in the file, so unlike find it also gives deleted values and
// earlier duplicates.
std::vector<HiveFile::Entry> HiveFile::entries() const {
    std::vector<Entry> out;
    for (const Line& line : m_lines)
        if (line.isValue)
            out.push_back({m_sections[line.section], line.name, line.value});
    return out;
}

void HiveFile::setString(std::string_view key, const std::string& name, const std::string& text) {
    // The length 3 is needed for the zero character to be part of the set; without it the view
    // would end before it.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
        set(key, name, HiveValue{HiveValue::Type::String, text, 0}, quote(text));
        return;
    }
    std::u16string units = utf8ToUtf16(text);
    // The closing zero is part of the stored bytes: "a", a line feed and "b" become
    // hex(1):61,00,0a,00,62,00,00,00.
    units += u'\0';
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    std::string data = "hex(1):";
    char hex[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
        data += i ? "," : "";
        data += hex;
    }
    // Kept as it will read back: up to the first zero character.
    set(key, name, HiveValue{HiveValue::Type::String, textOfUtf16Le(bytes), 0}, std::move(data));
}

void HiveFile::setDword(std::string_view key, const std::string& name, std::uint32_t number) {
    char data[16];
    // Always eight digits, so 10 becomes dword:0000000a; with the closing zero that takes 15 of
    // the 16 bytes.
    std::snprintf(data, sizeof data, "dword:%08x", static_cast<unsigned>(number));
    set(key, name, HiveValue{HiveValue::Type::Dword, {}, number}, data);
}

// Replaces the value's line, or adds one after the key's last line, or appends the key with the
// value. `value` and `data` must say the same thing, as find reads the one and render writes the
// other.
void HiveFile::set(std::string_view key, const std::string& name, HiveValue value,
                   std::string data) {
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t existing = none;
    std::size_t lastOfKey = none;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.section == kNoSection || !equalIgnoringAsciiCase(m_sections[l.section], key))
            continue;
        // Keeps the last match, the one find reads; changing an earlier duplicate would have no
        // effect. A line that deletes the value matches too and is replaced.
        if (l.isValue && equalIgnoringAsciiCase(l.name, name))
            existing = i;
        // Blank lines are passed over so that a new value joins the others of its key instead of
        // landing below the gap before the next key. The key's own line counts, so a key without
        // values is found as well.
        if (!trim(l.raw).empty())
            lastOfKey = i;
    }

    Line line;
    // A value set again keeps the spelling of its name, as the registry does.
    line.name = existing != none ? m_lines[existing].name : name;
    line.raw = (line.name.empty() ? std::string("@") : quote(line.name)) + "=" + data;
    line.isValue = true;
    line.value = std::move(value);
    if (existing != none) {
        line.section = m_lines[existing].section;
        m_lines[existing] = std::move(line);
        return;
    }
    if (lastOfKey != none) {
        // Taken from the line above, since a key that comes twice has more than one index.
        line.section = m_lines[lastOfKey].section;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastOfKey + 1),
                       std::move(line));
        return;
    }
    auto addPlain = [this](std::string raw, std::size_t section) {
        Line plain;
        plain.raw = std::move(raw);
        plain.section = section;
        m_lines.push_back(std::move(plain));
    };
    // A file without lines first gets the header, which parse requires.
    if (m_lines.empty())
        addPlain(std::string(kHeader), kNoSection);
    // Sets the new key off with one blank line, unless the file already ends in one.
    if (!trim(m_lines.back().raw).empty())
        addPlain("", m_lines.back().section);
    m_sections.emplace_back(key);
    addPlain("[" + std::string(key) + "]", m_sections.size() - 1);
    line.section = m_sections.size() - 1;
    m_lines.push_back(std::move(line));
}

} // namespace pw
