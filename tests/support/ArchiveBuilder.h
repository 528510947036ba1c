#pragma once

// Builds data archives in the sequel's format for tests, benchmarks and fuzz
// seeds: the files' data back to back from offset 0, then the directory, then
// the directory's size and the archive's length. Every field of the layout
// can be changed before the bytes are made, to build hostile archives.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archive_test {

inline std::string deflated(std::string_view data, int level = Z_BEST_COMPRESSION) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(length);
    return out;
}

inline void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One directory entry as the archive holds it.
struct RawEntry {
    std::string name;
    std::optional<std::uint32_t> nameLength; // when it lies about the name
    std::uint8_t flag = 0;                   // 1: zlib
    std::uint32_t size = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t offset = 0;
};

struct Layout {
    std::string data; // the files' data, from offset 0
    std::vector<RawEntry> entries;
    std::optional<std::uint32_t> count;    // the file count the directory gives
    std::optional<std::uint32_t> treeSize; // the directory size the trailer gives
    std::optional<std::uint32_t> length;   // the archive length the trailer gives
    std::string treeTail;                  // bytes after the last entry

    std::string bytes() const {
        std::string tree;
        putU32(tree, count.value_or(static_cast<std::uint32_t>(entries.size())));
        for (const auto& e : entries) {
            putU32(tree, e.nameLength.value_or(static_cast<std::uint32_t>(e.name.size())));
            tree += e.name;
            tree += static_cast<char>(e.flag);
            putU32(tree, e.size);
            putU32(tree, e.packedSize);
            putU32(tree, e.offset);
        }
        tree += treeTail;
        std::string out = data + tree;
        putU32(out, treeSize.value_or(static_cast<std::uint32_t>(tree.size())));
        putU32(out, length.value_or(static_cast<std::uint32_t>(out.size() + 4)));
        return out;
    }
};

class ArchiveBuilder {
  public:
    // Data as it is, flagged as stored.
    ArchiveBuilder& stored(const std::string& name, std::string_view content) {
        return add(name, 0, static_cast<std::uint32_t>(content.size()), content);
    }
    // zlib data, flagged as compressed.
    ArchiveBuilder& compressed(const std::string& name, std::string_view content) {
        return add(name, 1, static_cast<std::uint32_t>(content.size()), deflated(content));
    }
    // Data as it is, although the flag says zlib (as real archives have).
    ArchiveBuilder& flaggedButStored(const std::string& name, std::string_view content) {
        return add(name, 1, static_cast<std::uint32_t>(content.size()), content);
    }

    Layout& layout() { return m_layout; }
    std::string bytes() const { return m_layout.bytes(); }

  private:
    ArchiveBuilder& add(const std::string& name, std::uint8_t flag, std::uint32_t size,
                        std::string_view packed) {
        RawEntry e{name,
                   std::nullopt,
                   flag,
                   size,
                   static_cast<std::uint32_t>(packed.size()),
                   static_cast<std::uint32_t>(m_layout.data.size())};
        m_layout.data += packed;
        m_layout.entries.push_back(e);
        return *this;
    }

    Layout m_layout;
};

} // namespace archive_test
