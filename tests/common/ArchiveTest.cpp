/*
 * Checks how an archive is parsed, searched and read, and how bad ones are refused. Most tests
 * build bytes with ArchiveBuilder, parse the directory in the pw::Archive constructor and fetch
 * data through readAll, which passes a reader again because reading an entry is a step of its own.
 * Bad archives come from a table whose rows build spoilt bytes and give the message they must
 * cause; each is tried both from disk and in memory. The byte string has to stay alive and
 * unchanged while a reader uses it.
 */
#include "common/Archive.h"
#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using archive_test::ArchiveBuilder;
using archive_test::Layout;

namespace {

// Serves ranges as a file would: one past the end is empty and one that crosses the end comes back
// short. The offset is tested first because substr throws when it starts beyond the end. The
// returned function holds a reference, so bytes must outlive it.
pw::ArchiveReader memoryReader(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, std::size_t length) {
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
    };
}

std::string noise(std::size_t length, unsigned seed) {
    std::string bytes(length, '\0');
    for (auto& c : bytes) {
        // Unsigned arithmetic wraps, so the overflow is well defined and a seed gives the same
        // bytes each time. The byte is taken from bits 16 to 23 because the low bits of such a
        // generator repeat quickly; the lowest merely alternates.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// The marker "<absent>" keeps a missing entry apart from an empty file, which reads as "". The
// default limit is the largest size_t, so the whole entry is read.
std::string readAll(const pw::Archive& archive, const std::string& bytes, const std::string& path,
                    std::size_t maxBytes = static_cast<std::size_t>(-1)) {
    const pw::ArchiveEntry* entry = archive.findFile(path);
    if (!entry)
        return "<absent>";
    return archive.read(*entry, memoryReader(bytes), maxBytes);
}

const std::string kText = "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy.}\r\n";

TEST(Archive, ReadsStoredAndCompressedEntriesByAnyCaseAndSeparator) {
    const std::string item = noise(129, 7);
    const std::string bytes = ArchiveBuilder()
                                  .stored("proto\\items\\00000001.pro", item)
                                  .compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", kText)
                                  .compressed("empty.txt", "")
                                  .bytes();
    pw::Archive archive("game.dat", bytes.size(), memoryReader(bytes));
    EXPECT_EQ(readAll(archive, bytes, "proto/items/00000001.pro"), item);
    EXPECT_EQ(readAll(archive, bytes, "PROTO\\Items\\00000001.PRO"), item);
    // Empty steps and single dots drop out and ".." takes back the folder before it, which leaves
    // proto/items/00000001.pro.
    EXPECT_EQ(readAll(archive, bytes, "./proto//items/../items/00000001.pro"), item);
    EXPECT_EQ(readAll(archive, bytes, "text/english/game/pro_item.msg"), kText);
    EXPECT_EQ(readAll(archive, bytes, "empty.txt"), "");
    EXPECT_EQ(readAll(archive, bytes, "proto/items"), "<absent>");
    // A path that climbs above the root finds nothing; it does not fall back to empty.txt.
    EXPECT_EQ(readAll(archive, bytes, "../empty.txt"), "<absent>");
    // The first bytes alone, of stored and of compressed data.
    EXPECT_EQ(readAll(archive, bytes, "proto/items/00000001.pro", 56), item.substr(0, 56));
    // Stopping early on request must not be mistaken for data that inflate to fewer bytes than the
    // entry's size.
    EXPECT_EQ(readAll(archive, bytes, "text/english/game/pro_item.msg", 5), kText.substr(0, 5));
    EXPECT_EQ(readAll(archive, bytes, "text/english/game/pro_item.msg", 0), "");
}

TEST(Archive, FoldersAreImpliedByTheNames) {
    const std::string bytes = ArchiveBuilder()
                                  .stored("proto\\items\\00000001.pro", "a")
                                  .stored("Proto\\ITEMS\\00000002.PRO", "b")
                                  .stored("proto\\critters\\00000001.pro", "c")
                                  .stored("readme.txt", "d")
                                  .bytes();
    pw::Archive archive("game.dat", bytes.size(), memoryReader(bytes));
    // Lists a folder's children, with a slash after each folder. child.index counts into folders()
    // or entries() depending on child.folder, so the flag has to be looked at first.
    auto names = [&](const char* path) {
        std::vector<std::string> out;
        const pw::ArchiveFolder* folder = archive.findFolder(path);
        if (!folder)
            return out;
        for (const auto& child : folder->children)
            out.push_back(child.folder ? archive.folders()[child.index].name + "/"
                                       : archive.entries()[child.index].fileName);
        return out;
    };
    EXPECT_EQ(names(""), (std::vector<std::string>{"proto/", "readme.txt"}));
    // Children stand in the order in which entries first mention them, not sorted: items comes
    // before critters.
    EXPECT_EQ(names("PROTO"), (std::vector<std::string>{"items/", "critters/"}));
    // One folder, spelt as its first entry spells it; the files keep their own case.
    EXPECT_EQ(names("proto\\items"), (std::vector<std::string>{"00000001.pro", "00000002.PRO"}));
    EXPECT_EQ(archive.findFolder("proto/ITEMS")->path, "proto/items");
    EXPECT_EQ(archive.findFolder("nowhere"), nullptr);
    EXPECT_EQ(archive.findFolder("readme.txt"), nullptr);
}

TEST(Archive, TheFirstOfTwoEntriesWithOneNameWins) {
    const std::string bytes = ArchiveBuilder()
                                  .stored("proto\\items\\00000001.pro", "first")
                                  .compressed("PROTO\\ITEMS\\00000001.PRO", "second")
                                  .bytes();
    pw::Archive archive("game.dat", bytes.size(), memoryReader(bytes));
    // The second entry is dropped from the list of entries and from its folder's children alike,
    // so a walk over either meets the name once.
    ASSERT_EQ(archive.entries().size(), 1u);
    EXPECT_EQ(readAll(archive, bytes, "Proto/Items/00000001.pro"), "first");
    EXPECT_EQ(archive.findFolder("proto/items")->children.size(), 1u);
}

TEST(Archive, DataFlaggedAsCompressedThatIsStoredIsReadAsStored) {
    const std::string plain = noise(200, 3);
    // Bytes that start like a zlib header but do not inflate.
    const std::string lookalike = std::string("\x78\x9c", 2) + noise(60, 5);
    const std::string bytes = ArchiveBuilder()
                                  .flaggedButStored("plain.pro", plain)
                                  .flaggedButStored("lookalike.pro", lookalike)
                                  .bytes();
    pw::Archive archive("game.dat", bytes.size(), memoryReader(bytes));
    EXPECT_EQ(readAll(archive, bytes, "plain.pro"), plain);
    EXPECT_EQ(readAll(archive, bytes, "plain.pro", 56), plain.substr(0, 56));
    EXPECT_EQ(readAll(archive, bytes, "lookalike.pro"), lookalike);
    // Even a short head has to be the stored bytes, not whatever inflating yields before it fails.
    EXPECT_EQ(readAll(archive, bytes, "lookalike.pro", 10), lookalike.substr(0, 10));

    // zlib data whose packed size happens to equal its size is inflated.
    std::string equal;
    // Looks for content exactly as long as its zlib form. The noise makes the packed form longer
    // at first; each added 'a' then lengthens the content by one and the packed form hardly at
    // all, so the lengths should meet. The assertion below catches a search that finds no such
    // run.
    for (std::size_t run = 0; run < 400 && equal.empty(); ++run) {
        std::string candidate = noise(100, 9) + std::string(run, 'a');
        if (pw::zlibCompressed(candidate).size() == candidate.size())
            equal = candidate;
    }
    ASSERT_FALSE(equal.empty());
    const std::string equalBytes = ArchiveBuilder().compressed("equal.txt", equal).bytes();
    pw::Archive equalArchive("equal.dat", equalBytes.size(), memoryReader(equalBytes));
    ASSERT_EQ(equalArchive.entries()[0].packedSize, equalArchive.entries()[0].size);
    EXPECT_EQ(readAll(equalArchive, equalBytes, "equal.txt"), equal);
    EXPECT_EQ(readAll(equalArchive, equalBytes, "equal.txt", 56), equal.substr(0, 56));

    // When such data inflate to another size, the sizes that agree make it stored.
    const std::string text(300, 'x');
    std::string packed = pw::zlibCompressed(text);
    ArchiveBuilder same;
    same.compressed("same.txt", text);
    // The 300 x's pack into far fewer bytes, and the entry now gives that packed length as its
    // size. Inflating yields 300 bytes, which contradicts it, so the packed bytes themselves come
    // back.
    same.layout().entries[0].size = static_cast<std::uint32_t>(packed.size());
    const std::string sameBytes = same.bytes();
    pw::Archive sameArchive("same.dat", sameBytes.size(), memoryReader(sameBytes));
    EXPECT_EQ(readAll(sameArchive, sameBytes, "same.txt"), packed);
}

// Each hostile archive is refused with its message naming the archive, when
// the directory is read or, for the data, when the entry is.
struct HostileCase {
    const char* label;
    // Called twice by the test, for the file and for memory, so it has to build the same bytes
    // each time.
    std::function<std::string()> bytes;
    std::string reason;
};

// The unchanged archive has 10 bytes of data, a directory of 26 (4 for the count, 4 for the name
// length, 5 for the name, 1 for the flag, 12 for three numbers) and 8 for the two closing sizes.
// That makes the 44 bytes the messages below count on.
std::string withLayout(const std::function<void(Layout&)>& change) {
    ArchiveBuilder builder;
    builder.stored("a.pro", "0123456789");
    change(builder.layout());
    return builder.bytes();
}

std::string withEntry(const std::function<void(archive_test::RawEntry&)>& change) {
    return withLayout([&](Layout& layout) { change(layout.entries[0]); });
}

std::string compressedWith(const std::string& content, const std::function<void(Layout&)>& change) {
    ArchiveBuilder builder;
    builder.compressed("a.pro", content);
    change(builder.layout());
    return builder.bytes();
}

// The test still asks for a.pro, which works because a bad name is refused while the directory is
// read, before any lookup.
std::string named(const std::string& name) {
    return withEntry([&](archive_test::RawEntry& e) { e.name = name; });
}

// Several numbers sit right at an edge. Of 44 bytes the closing sizes take 8, so a directory of 37
// is one too large, and one of 3 cannot hold the 4 byte count. Values near 2^32 would wrap in 32
// bit sums and pass for small ones. Data at offset 5 run to 15, past the directory's start at 10.
const HostileCase kHostile[] = {
    {"too short", [] { return std::string("abc"); },
     "the file is too short to be an archive (3 bytes)"},
    {"empty", [] { return std::string(); }, "the file is too short to be an archive (0 bytes)"},
    {"length not the file's", [] { return withLayout([](Layout& l) { l.length = 45; }); },
     "it gives its length as 45 bytes but has 44"},
    {"directory larger than the file",
     [] { return withLayout([](Layout& l) { l.treeSize = 37; }); },
     "its directory of 37 bytes lies outside the file"},
    {"directory without room for its count",
     [] { return withLayout([](Layout& l) { l.treeSize = 3; }); },
     "its directory of 3 bytes lies outside the file"},
    {"directory size near 2^32",
     [] { return withLayout([](Layout& l) { l.treeSize = 0xFFFFFFFF; }); },
     "its directory of 4294967295 bytes lies outside the file"},
    {"count beyond the directory",
     [] { return withLayout([](Layout& l) { l.count = 0xFFFFFFFF; }); },
     "its directory lists 4294967295 files but has room for 1 at most"},
    {"name length beyond the directory",
     [] { return withEntry([](archive_test::RawEntry& e) { e.nameLength = 1000; }); },
     "entry 1 runs past the end of the directory"},
    {"name length near 2^32",
     [] { return withEntry([](archive_test::RawEntry& e) { e.nameLength = 0xFFFFFFFF; }); },
     "entry 1 runs past the end of the directory"},
    {"bytes after the last entry", [] { return withLayout([](Layout& l) { l.treeTail = "zz"; }); },
     "its directory has 2 bytes after the last of its 1 entries"},
    {"offset beyond the file",
     [] { return withEntry([](archive_test::RawEntry& e) { e.offset = 100; }); },
     "entry \"a.pro\" points outside the file"},
    {"packed size beyond the file",
     [] {
         return withEntry([](archive_test::RawEntry& e) {
             e.compressed = true;
             e.packedSize = 0xFFFFFFF0;
         });
     },
     "entry \"a.pro\" points outside the file"},
    {"data over the directory",
     [] { return withEntry([](archive_test::RawEntry& e) { e.offset = 5; }); },
     "entry \"a.pro\" overlaps the directory"},
    {"stored sizes that differ",
     [] { return withEntry([](archive_test::RawEntry& e) { e.size = 11; }); },
     "entry \"a.pro\" is stored in 10 bytes but gives its size as 11"},
    {"size no zlib data can reach",
     [] {
         return withEntry([](archive_test::RawEntry& e) {
             e.compressed = true;
             // Deflate expands by about 1032 to 1 at best, so 10 packed bytes give some ten
             // thousand. Such a size can be refused from the directory alone, before any data are
             // inflated.
             e.size = 0xFFFFFFFF;
         });
     },
     "entry \"a.pro\" gives its size as 4294967295 bytes, more than its 10 packed bytes can "
     "hold"},
    {"parent folder", [] { return named("..\\a.pro"); },
     "entry \"..\\a.pro\" has \"..\" in its name"},
    {"parent folder further in", [] { return named("proto\\..\\..\\a.pro"); },
     "entry \"proto\\..\\..\\a.pro\" has \"..\" in its name"},
    {"absolute with a backslash", [] { return named("\\a.pro"); },
     "entry \"\\a.pro\" has an absolute name"},
    {"absolute with a slash", [] { return named("/etc/a.pro"); },
     "entry \"/etc/a.pro\" has an absolute name"},
    {"drive", [] { return named("C:\\a.pro"); }, "entry \"C:\\a.pro\" has an absolute name"},
    {"drive without a separator", [] { return named("c:a.pro"); },
     "entry \"c:a.pro\" has an absolute name"},
    {"zero byte", [] { return named(std::string("a\0.pro", 6)); },
     "entry \"a?.pro\" has a zero byte in its name"},
    {"empty name", [] { return named(""); }, "entry 1 has no name"},
    {"name of dots", [] { return named(".\\."); }, "entry 1 has no name"},
    // Found when the entry is read.
    {"flagged but neither zlib nor of its size",
     [] {
         return withEntry([](archive_test::RawEntry& e) {
             e.compressed = true;
             // Digits make no zlib header, and 12 differs from the 10 bytes present, so the data
             // cannot pass as stored either.
             e.size = 12;
         });
     },
     "entry \"a.pro\" is flagged as compressed but holds no zlib data"},
    {"inflates to fewer bytes",
     [] { return compressedWith("hello", [](Layout& l) { l.entries[0].size = 10; }); },
     "entry \"a.pro\" inflates to fewer bytes than its size of 10"},
    {"inflates to more bytes",
     [] {
         return compressedWith(std::string(100, 'q'), [](Layout& l) { l.entries[0].size = 50; });
     },
     "entry \"a.pro\" inflates to more than its size of 50 bytes"},
    {"damaged zlib data",
     [] {
         return withEntry([](archive_test::RawEntry& e) {
                    e.compressed = true;
                    // Has to differ from the 10 packed bytes, or the entry would be read as
                    // stored. The bytes put in below are a valid zlib header followed by a block
                    // type that deflate reserves; they go to the front because the entry's data
                    // begin there.
                    e.size = 20;
                })
             .replace(0, 6, std::string("\x78\x9c\xff\xff\xff\xff", 6));
     },
     "entry \"a.pro\" holds damaged compressed data"},
    {"zlib data cut short",
     [] {
         std::string content = noise(50, 11);
         std::string packed = pw::zlibCompressed(content);
         return compressedWith(content, [&](Layout& l) {
             // The packed size shrinks along with the data, so the directory stays sound and the
             // fault appears when inflating runs out of input.
             l.data.resize(packed.size() / 2);
             l.entries[0].packedSize = static_cast<std::uint32_t>(l.data.size());
         });
     },
     "entry \"a.pro\" inflates to fewer bytes than its size of 50"},
    {"zlib data without its check value",
     [] {
         return compressedWith("hello", [](Layout& l) {
             // Cuts off the Adler-32 value that ends zlib data. All 5 bytes of the content still
             // come out, so the size fits and just the unfinished stream gives the damage away.
             l.data.resize(l.data.size() - 4);
             l.entries[0].packedSize -= 4;
         });
     },
     "entry \"a.pro\" holds damaged compressed data"},
};

TEST(Archive, HostileArchivesAreRefusedNamingTheArchive) {
    TempDir dir;
    int n = 0;
    for (const auto& c : kHostile) {
        SCOPED_TRACE(c.label);
        const std::string archive = dir.write("hostile" + std::to_string(++n) + ".dat", c.bytes());
        const std::string expected = "Damaged archive \"" + archive + "\": " + c.reason;
        EXPECT_EQ(errorOf([&] { pw::readFile(archive + pw::kPathSeparator + "a.pro"); }), expected);
        // The data cases give sizes of 50 at most, so a head of 56 bytes covers the whole entry
        // and has to meet the same fault.
        EXPECT_EQ(errorOf([&] { pw::readFileHead(archive + pw::kPathSeparator + "a.pro", 56); }),
                  expected);
        // The same in memory, where the archive's name is whatever the caller gives.
        const std::string bytes = c.bytes();
        std::string inMemory = errorOf([&] {
            pw::Archive parsed("mem.dat", bytes.size(), memoryReader(bytes));
            // Reached just when the directory is sound: directory faults throw from the
            // constructor above, data faults from here.
            readAll(parsed, bytes, "a.pro");
        });
        EXPECT_EQ(inMemory, "Damaged archive \"mem.dat\": " + c.reason);
    }
}

TEST(Archive, KeysIgnoreCaseDotsAndEitherSeparator) {
    EXPECT_EQ(pw::Archive::keyOf("Proto\\Items/00000001.PRO"), "proto/items/00000001.pro");
    EXPECT_EQ(pw::Archive::keyOf("/a//./b/"), "a/b");
    EXPECT_EQ(pw::Archive::keyOf("a/../b"), "b");
    EXPECT_EQ(pw::Archive::keyOf(""), "");
    // No key at all is not the same as the empty key of an empty path. Below, "a/../../b" enters
    // a, leaves it and then has nothing left to leave, and the b that follows does not mend that.
    EXPECT_EQ(pw::Archive::keyOf(".."), std::nullopt);
    EXPECT_EQ(pw::Archive::keyOf("a/../../b"), std::nullopt);
}

} // namespace
