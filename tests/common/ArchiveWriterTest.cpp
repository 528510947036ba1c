/*
 * Checks pw::ArchiveWriter against bytes written out by hand and by reading its output back
 * through pw::Archive. Entries are chained onto one writer and bytes() yields the archive; the
 * order of the calls sets the order in the directory.
 */
#include "common/ArchiveWriter.h"
#include "common/Archive.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

pw::ArchiveReader memoryReader(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, std::size_t length) {
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
    };
}

// The layout byte for byte, so that a writer and a reader that agree on a
// wrong layout cannot pass together.
TEST(ArchiveWriter, WritesDataThenDirectoryThenSizes) {
    // packed takes data, flag and size as given, even when they do not fit together. The four
    // bytes of 0x01020304 all differ, so 04 03 02 01 in the output proves little endian order.
    const std::string bytes = pw::ArchiveWriter()
                                  .stored("a\\b.txt", "xyz")
                                  .packed("c", "\x78\x9c", true, 0x01020304)
                                  .bytes();
    // The count takes 4 bytes and the entries 24 and 18, so the directory has 46, or 0x2E. With 5
    // bytes of data and 8 of sizes the archive has 59, or 0x3B. The s suffix keeps the zero bytes.
    const std::string expected = "xyz\x78\x9c"s +                          // the data
                                 "\x02\0\0\0"s +                           // two files
                                 "\x07\0\0\0a\\b.txt\0"s +                 // stored
                                 "\x03\0\0\0\x03\0\0\0\0\0\0\0"s +         // size, packed, at
                                 "\x01\0\0\0c\x01"s +                      // compressed
                                 "\x04\x03\x02\x01\x02\0\0\0\x03\0\0\0"s + // size, packed, at
                                 "\x2E\0\0\0\x3B\0\0\0"s; // directory size, archive length
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveWriter, WhatItWritesReadsBack) {
    std::string big;
    for (int i = 0; i < 5000; ++i)
        big += "{" + std::to_string(i) + "}{}{Item " + std::to_string(i) + "}\r\n";
    const std::string binary = "\0\x01\xFF\x80 item"s;
    const std::string bytes =
        pw::ArchiveWriter()
            .compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", big)
            .stored("proto\\items\\00000001.pro", binary)
            .compressed("empty.txt", "")
            .packed("flagged.pro", binary, true, static_cast<std::uint32_t>(binary.size()))
            .bytes();
    pw::Archive archive("game.dat", bytes.size(), memoryReader(bytes));
    ASSERT_EQ(archive.entries().size(), 4u);
    const auto& msg = archive.entries()[0];
    EXPECT_TRUE(msg.compressed);
    EXPECT_LT(msg.packedSize, big.size() / 4);
    EXPECT_EQ(archive.read(msg, memoryReader(bytes)), big);
    EXPECT_FALSE(archive.entries()[1].compressed);
    EXPECT_EQ(archive.read(archive.entries()[1], memoryReader(bytes)), binary);
    EXPECT_EQ(archive.read(archive.entries()[2], memoryReader(bytes)), "");
    // Flagged as compressed, but its 9 bytes match its size of 9 and start with no zlib header, so
    // they are read as stored.
    EXPECT_EQ(archive.read(archive.entries()[3], memoryReader(bytes)), binary);
}

} // namespace
