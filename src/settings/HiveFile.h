#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

// A value as the hive file holds it. Strings are UTF-8; a string written in
// hex form ends at its first zero character, as the registry reads it.
// Deleted is the "-" by which an export removes a value.
struct HiveValue {
    enum class Type { String, ExpandString, Dword, Deleted, Other };
    Type type = Type::Other;
    std::string text;
    std::uint32_t dword = 0;

    bool operator==(const HiveValue&) const = default;
};

// The text form of a registry export ("Windows Registry Editor Version 5.00"),
// kept line by line so that a rewrite changes only the values that were set:
// other keys, other value kinds, comments and layout come back as they were.
// Key and value names are matched ignoring ASCII case.
class HiveFile {
  public:
    // The file for `text`; nothing when it is not an export this code can
    // rewrite without losing anything. Empty text is an empty file.
    static std::optional<HiveFile> parse(std::string_view text);

    std::string render() const;

    // The value `name` of `key`; the last one when the file names it twice,
    // since that is the one an import leaves behind. Nothing for a deleted value.
    std::optional<HiveValue> find(std::string_view key, std::string_view name) const;

    // Every value line of the file in file order, deletions and repeats included.
    struct Entry {
        std::string key;
        std::string name;
        HiveValue value;

        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries() const;

    // Replace the value in place or add it at the end of its key (or of a new
    // key section). Strings the quoted form cannot hold (line breaks, zero
    // characters) are written as REG_SZ in hex form.
    void setString(std::string_view key, const std::string& name, const std::string& text);
    void setDword(std::string_view key, const std::string& name, std::uint32_t value);

  private:
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

    struct Line {
        std::string raw; // the line(s) as in the file, continuation lines included
        std::size_t section = kNoSection;
        bool isValue = false;
        std::string name;
        HiveValue value;
    };

    void set(std::string_view key, const std::string& name, HiveValue value, std::string data);

    std::string m_bom;
    std::vector<std::string> m_sections;
    std::vector<Line> m_lines;
};

} // namespace pw
