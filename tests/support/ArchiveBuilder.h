#pragma once

// Builds data archives for tests with the core's ArchiveWriter. Every field of
// the layout can then be changed before the bytes are made, to build hostile
// archives: the changes are written over the writer's true bytes.

#include "common/ArchiveWriter.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archive_test {

inline void putU32At(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One directory entry as the archive holds it.
struct RawEntry : pw::ArchiveRecord {
    std::optional<std::uint32_t> nameLength; // when it lies about the name
};

struct Layout {
    std::string data; // the files' data, from offset 0
    std::vector<RawEntry> entries;
    std::optional<std::uint32_t> count;    // the file count the directory gives
    std::optional<std::uint32_t> treeSize; // the directory size the trailer gives
    std::optional<std::uint32_t> length;   // the archive length the trailer gives
    std::string treeTail;                  // bytes after the last entry

    std::string bytes() const {
        std::string out =
            pw::archiveBytes(data, std::vector<pw::ArchiveRecord>(entries.begin(), entries.end()));
        std::size_t at = data.size();
        if (count)
            putU32At(out, at, *count);
        at += 4;
        for (const auto& e : entries) {
            if (e.nameLength)
                putU32At(out, at, *e.nameLength);
            at += 4 + e.name.size() + 13;
        }
        if (!treeTail.empty()) {
            out.insert(at, treeTail);
            putU32At(out, out.size() - 8, static_cast<std::uint32_t>(out.size() - 8 - data.size()));
            putU32At(out, out.size() - 4, static_cast<std::uint32_t>(out.size()));
        }
        if (treeSize)
            putU32At(out, out.size() - 8, *treeSize);
        if (length)
            putU32At(out, out.size() - 4, *length);
        return out;
    }
};

class ArchiveBuilder {
  public:
    // Data as it is, flagged as stored.
    ArchiveBuilder& stored(const std::string& name, std::string_view content) {
        writer().stored(name, content);
        return *this;
    }
    // zlib data, flagged as compressed.
    ArchiveBuilder& compressed(const std::string& name, std::string_view content) {
        writer().compressed(name, content);
        return *this;
    }
    // Data as it is, although the flag says zlib (as real archives have).
    ArchiveBuilder& flaggedButStored(const std::string& name, std::string_view content) {
        writer().packed(name, content, true, static_cast<std::uint32_t>(content.size()));
        return *this;
    }

    // The files added so far, to be changed before bytes(); no file is added after.
    Layout& layout() {
        if (!m_layout) {
            m_layout.emplace();
            m_layout->data = m_writer.data();
            for (const auto& record : m_writer.records())
                m_layout->entries.push_back({record, std::nullopt});
        }
        return *m_layout;
    }
    std::string bytes() const { return m_layout ? m_layout->bytes() : m_writer.bytes(); }

  private:
    pw::ArchiveWriter& writer() {
        if (m_layout)
            throw std::logic_error("files are added before the layout is changed");
        return m_writer;
    }

    pw::ArchiveWriter m_writer;
    std::optional<Layout> m_layout;
};

} // namespace archive_test
