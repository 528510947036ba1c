#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes data archives in the layout Archive.h reads, for the demo, the
// benchmarks and the tests. The program itself never writes an archive.

namespace pw {

// One directory entry of an archive as it is written.
struct ArchiveRecord {
    std::string name;        // as stored: backslashes between folders
    bool compressed = false; // the flag byte: 1 for zlib data
    std::uint32_t size = 0;  // unpacked
    std::uint32_t packedSize = 0;
    std::uint32_t offset = 0;
};

// `data` as zlib data (RFC 1950) at the best compression. Throws std::bad_alloc
// when zlib has no memory.
std::string zlibCompressed(std::string_view data);

// An archive of `data` (the files' data back to back from offset 0), a
// directory listing `records` as they are, whether they describe `data` or
// not, then the directory's size and the archive's length. Throws Error for
// an archive of 4 GiB or more, whose length its 32-bit numbers cannot give.
std::string archiveBytes(std::string_view data, const std::vector<ArchiveRecord>& records);

// An archive built file by file, each file's data after the one before.
class ArchiveWriter {
  public:
    // `content` as it is, flagged as stored.
    ArchiveWriter& stored(const std::string& name, std::string_view content);
    // `content` compressed, flagged as compressed.
    ArchiveWriter& compressed(const std::string& name, std::string_view content);
    // `bytes` as they are, under the flag and unpacked size given: real
    // archives also flag stored data as compressed.
    ArchiveWriter& packed(const std::string& name, std::string_view bytes, bool zlibFlag,
                          std::uint32_t size);

    const std::string& data() const { return m_data; }
    const std::vector<ArchiveRecord>& records() const { return m_records; }
    std::string bytes() const { return archiveBytes(m_data, m_records); }

  private:
    std::string m_data;
    std::vector<ArchiveRecord> m_records;
};

} // namespace pw
