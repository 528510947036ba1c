/*
 * Builds an archive image in memory, from the packed bytes of its files to the two numbers at its
 * end. ArchiveWriter appends each file's bytes to one data string and notes in a record where they
 * begin, and archiveBytes then lays out data, directory and trailer. The records keep the order in
 * which the files were added.
 */
#include "common/ArchiveWriter.h"

#include "common/Error.h"

#include <zlib.h>

#include <limits>
#include <new>

namespace pw {
namespace {

// Shifts out the lowest byte first, so the result is little-endian on every host: 0x0102 becomes
// 02 01 00 00.
void appendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string zlibCompressed(std::string_view data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    // With room for the bound and a valid level, only memory can run out.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    // compress2 has put the real length into `length`, which held the larger bound before the
    // call; the unused tail is cut here.
    out.resize(length);
    return out;
}

std::string archiveBytes(std::string_view data, const std::vector<ArchiveRecord>& records) {
    std::string tree;
    appendU32(tree, static_cast<std::uint32_t>(records.size()));
    for (const auto& record : records) {
        appendU32(tree, static_cast<std::uint32_t>(record.name.size()));
        tree += record.name;
        tree += static_cast<char>(record.compressed ? 1 : 0);
        appendU32(tree, record.size);
        appendU32(tree, record.packedSize);
        appendU32(tree, record.offset);
    }
    // The 8 is the two closing numbers. Added up as std::size_t before anything is narrowed for
    // the trailer.
    if (data.size() + tree.size() + 8 > std::numeric_limits<std::uint32_t>::max())
        throw Error("An archive cannot hold " + std::to_string(data.size() + tree.size() + 8) +
                    " bytes: its numbers stop below 4 GiB");
    std::string out;
    out.reserve(data.size() + tree.size() + 8);
    out += data;
    out += tree;
    appendU32(out, static_cast<std::uint32_t>(tree.size()));
    // `out` already holds the directory size here, so only this number's own 4 bytes are missing.
    // With 10 bytes of data and a 24-byte directory, `out` is 38 long and 42 is written.
    appendU32(out, static_cast<std::uint32_t>(out.size() + 4));
    return out;
}

ArchiveWriter& ArchiveWriter::stored(const std::string& name, std::string_view content) {
    return packed(name, content, false, static_cast<std::uint32_t>(content.size()));
}

ArchiveWriter& ArchiveWriter::compressed(const std::string& name, std::string_view content) {
    return packed(name, zlibCompressed(content), true, static_cast<std::uint32_t>(content.size()));
}

ArchiveWriter& ArchiveWriter::packed(const std::string& name, std::string_view bytes, bool zlibFlag,
                                     std::uint32_t size) {
    // The offset is the data length before this file, so the record must be made before the bytes
    // are appended.
    m_records.push_back({name, zlibFlag, size, static_cast<std::uint32_t>(bytes.size()),
                         static_cast<std::uint32_t>(m_data.size())});
    m_data += bytes;
    return *this;
}

} // namespace pw
