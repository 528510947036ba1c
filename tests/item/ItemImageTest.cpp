/*
 * Checks ItemImage, which keeps one item in memory as a 57-byte header and five separate blocks,
 * all addressed by file offset. loadItem fills the header, then the block that byte 35 selects,
 * and sets itemKind and itemFile; storeItem writes the parts back to itemFile. Which layout it
 * writes depends on whether byte 35 still holds the code that was read. Blocks outlive later
 * loads, so many tests load one item first and then look for its bytes where they must not turn
 * up. Failed loads and stores are checked for what they leave in the image and on disk.
 */
#include "item/ItemImage.h"
#include "common/Error.h"
#include "common/WriteFaults.h"
#include "item/ItemFields.h"
#include "support/ErrorOf.h"
#include "support/FaultGuard.h"
#include "support/SystemErrors.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

using pw::Area;
using pw::ItemImage;
namespace fs = std::filesystem;

namespace {

// Indexed by kind code 0 to 4: the 57 header bytes plus the whole block, for example 57 + 72 = 129
// for armor and 57 + 65 = 122 for a weapon. A shorter file of that kind cannot be loaded
// completely.
const int kFileLength[] = {129, 65, 125, 122, 81};

// An item file of `length` bytes with the kind code `kind` and every other
// byte derived from its offset, so misplaced bytes show.
std::string itemBytes(int kind, std::size_t length, std::uint8_t salt = 0) {
    // salt shifts all bytes but the kind code by the same amount, so two items with different
    // salts differ at each other offset. That shows which of two loaded items a byte came from.
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11 + salt) & 0xFF);
    // Files of 0, 1 and 8 bytes are made here too, and they have no byte 35 to set.
    if (length > 35)
        bytes[35] = static_cast<char>(kind);
    return bytes;
}

constexpr Area kAreas[] = {Area::Header, Area::Armor,  Area::Container,
                           Area::Drug,   Area::Weapon, Area::Ammo};

// Returns a copy, so a result taken before a call can still be compared after the image has
// changed.
std::string areaBytes(const ItemImage& image, Area area) {
    auto a = image.area(area);
    return {reinterpret_cast<const char*>(a.data()), a.size()};
}

} // namespace

TEST(ItemCodec, BytesToInt) {
    struct Case {
        std::uint8_t b[4];
        std::int32_t value;
    };
    // The first byte is the highest and the result is signed: 00 00 01 2C is 256 + 44 = 300, and
    // FF FF FF FE is -2. With a first byte of 0 the other three stay a positive 24-bit number.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},         {{0, 0xFF, 0xFF, 0xFF}, 16777215},
        {{0x7F, 0xFF, 0xFF, 0xFF}, 2147483647}, {{0x80, 0, 0, 0}, INT32_MIN},
        {{0xFF, 0xFF, 0xFF, 0xFE}, -2},         {{0, 0, 1, 0x2C}, 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pw::bytesToInt(c.b[0], c.b[1], c.b[2], c.b[3]), c.value);
}

TEST(ItemCodec, PutIntAddressesEachAreaByFileOffset) {
    // One putInt into an empty image. topByte -1 writes the value's own four bytes; any other
    // topByte replaces the first of them with its low 8 bits, so 0x105 puts down 05 and the value
    // keeps its lower 24 bits.
    struct Case {
        Area area;
        std::int32_t value;
        int offset;
        int topByte;
        std::string expected; // 4 bytes at the offset
    };
    // Offsets 125 in armor and 77 in ammo are the last places where four bytes still fit, as these
    // blocks end at 129 and 81. Expected strings with a NUL inside need their length given, or
    // they would end there.
    const Case cases[] = {
        {Area::Header, -1, 0, -1, "\xFF\xFF\xFF\xFF"},
        {Area::Header, 0, 4, -1, std::string(4, '\0')},
        {Area::Header, 2147483647, 44, -1, "\x7F\xFF\xFF\xFF"},
        {Area::Header, INT32_MIN, 48, -1, std::string("\x80\0\0\0", 4)},
        {Area::Header, 5, 52, 7, std::string("\x07\0\0\x05", 4)},
        {Area::Header, -1, 52, 7, "\x07\xFF\xFF\xFF"},
        {Area::Weapon, 300, 81, 5, std::string("\x05\0\x01\x2C", 4)},
        {Area::Weapon, 16777215, 81, 255, "\xFF\xFF\xFF\xFF"},
        {Area::Weapon, 300, 81, -1, std::string("\0\0\x01\x2C", 4)},
        {Area::Weapon, 300, 81, 0x105, std::string("\x05\0\x01\x2C", 4)},
        {Area::Armor, 20, 57, -1, std::string("\0\0\0\x14", 4)},
        {Area::Armor, 1, 125, 1, std::string("\x01\0\0\x01", 4)},
        {Area::Ammo, -2, 77, -1, "\xFF\xFF\xFF\xFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.area)) + " @" + std::to_string(c.offset));
        ItemImage image;
        image.putInt(c.area, c.value, c.offset, c.topByte);
        // An area's bytes begin at index 0, while offsets count from the start of the file: offset
        // 81 in the weapon block is index 24.
        int start = c.area == Area::Header ? 0 : 57;
        std::string bytes = areaBytes(image, c.area);
        EXPECT_EQ(bytes.substr(c.offset - start, 4), c.expected);
        // Nothing outside the four bytes moved, in any area.
        std::string rest = bytes;
        // A new image is all zero, so once the four written bytes are blanked nothing but zeros
        // may remain.
        rest.replace(c.offset - start, 4, 4, '\0');
        EXPECT_EQ(rest, std::string(bytes.size(), '\0'));
        for (Area other : kAreas)
            if (other != c.area)
                EXPECT_EQ(areaBytes(image, other), std::string(image.area(other).size(), '\0'));
    }
}

// The kind text names a block only when it is one of the five exactly.
TEST(ItemCodec, KindTextsNameTheirBlocksExactly) {
    for (const char* kind : {"misc", "Armor", "", "NONE", "none", "weapon "})
        EXPECT_EQ(pw::blockAreaOf(std::string_view(kind)), std::nullopt) << kind;
    // Code, text and area must lead to one another for each kind with a block. The ASSERT comes
    // first because the optional is dereferenced below.
    for (int code = 0; code < 5; ++code) {
        ASSERT_TRUE(pw::blockAreaOf(code));
        EXPECT_EQ(pw::blockAreaOf(pw::kindTextOf(code)), pw::blockAreaOf(code));
        EXPECT_EQ(pw::kindTextOf(*pw::blockAreaOf(code)), pw::kindTextOf(code));
    }
    // 5 and 6 are real kinds that have no block, while -1 and 255 are no kinds at all; the answer
    // is the same. The names further down do tell them apart: 5 is labelled misc, 7 unknown.
    for (int code : {-1, 5, 6, 255})
        EXPECT_EQ(pw::blockAreaOf(code), std::nullopt) << code;
    EXPECT_EQ(pw::kindTextOf(Area::Header), "");
    EXPECT_EQ(pw::itemTypeName(6), "Key");
    EXPECT_EQ(pw::itemTypeName(7), std::nullopt);
    EXPECT_EQ(pw::itemKindLabel(5), "misc");
    EXPECT_EQ(pw::itemKindLabel(7), "unknown");
}

// A field set by its id lands in the area that stores it and reads back;
// every other byte of the image stays.
TEST(ItemCodec, FieldsByIdUseTheirOwnBytes) {
    for (const auto& f : pw::kItemFields) {
        if (f.isText())
            continue;
        SCOPED_TRACE(f.name);
        // The new image has kind code 0, yet weapon and ammo fields can be set: setField goes by
        // the field's own area and does not ask for a matching kind, unlike ItemEdit::set.
        ItemImage image;
        const ItemImage before = image;
        image.setField(f.id, f.max());
        EXPECT_EQ(image.field(f.id), f.max());
        for (Area area :
             {Area::Header, Area::Armor, Area::Container, Area::Drug, Area::Weapon, Area::Ammo}) {
            const int start = area == Area::Header ? 0 : 57;
            auto now = image.area(area);
            auto was = before.area(area);
            for (std::size_t i = 0; i < now.size(); ++i) {
                const int offset = start + static_cast<int>(i);
                // Whole bytes are left out of the comparison, so for a nibble or a flag the other
                // bits of the same byte are not looked at here; the ItemBytes tests cover those.
                const bool own =
                    area == f.storedIn() && offset >= f.offset && offset < f.offset + f.width();
                if (!own)
                    EXPECT_EQ(now[i], was[i]) << "offset " << offset;
            }
        }
        // Other bits of a flags number refuse a flag's bit with a message of their own.
        const std::int64_t over = f.coding == pw::FieldCoding::Masked ? 0x100000000LL : f.max() + 1;
        EXPECT_EQ(errorOf([&] { image.setField(f.id, over); }),
                  std::to_string(over) + " is out of range for " + std::string(f.name) + " (" +
                      std::to_string(f.min()) + " to " + std::to_string(f.max()) + ")");
    }
}

TEST(ItemFile, LoadThenStoreReproducesEveryFile) {
    // Every kind code 0-9 and every length 57-200 comes back byte for byte,
    // also behind the block and for items without a block (misc 69, key 61).
    for (int kind = 0; kind <= 9; ++kind) {
        for (std::size_t length = 57; length <= 200; ++length) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", length " + std::to_string(length));
            TempDir dir;
            std::string original = itemBytes(kind, length);
            auto path = dir.write("00000001.pro", original);
            ItemImage image;
            // Kinds above 4 have no block and are complete with the header. The others need their
            // full length: a container loads from 65 bytes on and fails at 64.
            bool complete = kind > 4 || length >= static_cast<std::size_t>(kFileLength[kind]);
            std::string error = errorOf([&] { image.loadItem(path); });
            EXPECT_EQ(error, complete ? "no error" : "Read beyond end of file");
            EXPECT_EQ(image.itemKind, complete ? std::string(pw::kindTextOf(kind)) : "");
            // The header is there even when the block was cut short and the load failed.
            EXPECT_EQ(areaBytes(image, Area::Header), original.substr(0, 57));
            // With the file gone, what is read back below must come from the image. After a load
            // that failed in the block, the store still returns the cut file as it was.
            fs::remove(path);
            image.storeItem();
            EXPECT_EQ(TempDir::read(path), original);
        }
    }
}

TEST(ItemFile, LoadFillsHeaderAndOnlyTheBlockOfItsKind) {
    TempDir dir;
    ItemImage image;
    // Each file gets its own salt, 1 to 4, so a block kept from an earlier load cannot pass for a
    // newly read one.
    std::string weapon = itemBytes(3, 122, 1);
    image.loadItem(dir.write("w.pro", weapon));
    EXPECT_EQ(image.itemKind, "weapon");
    EXPECT_EQ(areaBytes(image, Area::Weapon), weapon.substr(57, 65));

    std::string armor = itemBytes(0, 129, 2);
    image.loadItem(dir.write("a.pro", armor));
    EXPECT_EQ(image.itemKind, "armor");
    // 56 is the last byte of the header and 57 the first of the block; both are given as file
    // offsets, though they lie in different areas.
    EXPECT_EQ(image.byteAt(pw::Area::Header, 56), static_cast<std::uint8_t>(armor[56]));
    EXPECT_EQ(image.byteAt(pw::Area::Armor, 57), static_cast<std::uint8_t>(armor[57]));
    EXPECT_EQ(areaBytes(image, Area::Weapon), weapon.substr(57, 65)); // kept from the first load

    std::string misc = itemBytes(5, 100, 3);
    image.loadItem(dir.write("m.pro", misc));
    // A misc item has no block, so itemKind is empty and the armor block from the load before
    // stays in memory.
    EXPECT_EQ(image.itemKind, "");
    EXPECT_EQ(areaBytes(image, Area::Header), misc.substr(0, 57));
    EXPECT_EQ(areaBytes(image, Area::Armor), armor.substr(57, 72));

    std::string ammo = itemBytes(4, 81, 4);
    image.loadItem(dir.write("b.pro", ammo));
    EXPECT_EQ(image.int32At(pw::Area::Ammo, 77),
              pw::bytesToInt(ammo[77], ammo[78], ammo[79], ammo[80]));
    // Only byte 35 decides the kind.
    std::string odd = itemBytes(3, 122);
    // Read as one number, bytes 32 to 35 are now 0x0103 = 259, which is no kind; byte 35 alone is
    // 3, a weapon.
    odd.replace(32, 4, std::string("\0\0\x01\x03", 4));
    image.loadItem(dir.write("o.pro", odd));
    EXPECT_EQ(image.itemKind, "weapon");
}

TEST(ItemFile, FailedLoadLeavesTheDescribedState) {
    TempDir dir;
    ItemImage image;
    std::string first = itemBytes(0, 129, 9);
    image.loadItem(dir.write("first.pro", first));

    // A block cut short: header read, block holds what was there, old bytes behind.
    std::string cut = itemBytes(0, 100, 5);
    auto cutPath = dir.write("cut.pro", cut);
    EXPECT_EQ(errorOf([&] { image.loadItem(cutPath); }), "Read beyond end of file");
    EXPECT_EQ(image.itemKind, "");
    EXPECT_EQ(image.itemFile, cutPath);
    EXPECT_EQ(areaBytes(image, Area::Header), cut.substr(0, 57));
    // The cut file has 100 - 57 = 43 bytes for the block. The remaining 29 of the 72, offsets 100
    // to 128, are still those of the first armor.
    EXPECT_EQ(areaBytes(image, Area::Armor), cut.substr(57, 43) + first.substr(100, 29));

    // Absent file: header unchanged, path taken.
    auto absent = dir.file("absent.pro");
    EXPECT_EQ(errorOf([&] { image.loadItem(absent); }), "File not found");
    EXPECT_EQ(image.itemFile, absent);
    EXPECT_EQ(image.itemKind, "");
    EXPECT_EQ(areaBytes(image, Area::Header), cut.substr(0, 57));
    // A missing folder gives a different error from a file missing in a folder that exists.
    EXPECT_EQ(errorOf([&] { image.loadItem(dir.file("no/dir.pro")); }), "Invalid filename");

    fs::create_directory(dir.file("folder.pro"));
    EXPECT_EQ(errorOf([&] { image.loadItem(dir.file("folder.pro")); }), "File access denied");
}

TEST(ItemFile, ShortFilesNeverReceiveAnotherItemsHeader) {
    for (std::size_t length : {0, 1, 8, 56}) {
        SCOPED_TRACE(length);
        TempDir dir;
        ItemImage image;
        // Leaves a complete header of another item in the image, which a later store could wrongly
        // use.
        image.loadItem(dir.write("prev.pro", itemBytes(5, 69)));
        std::string shortFile = itemBytes(5, length);
        auto path = dir.write("short.pro", shortFile);
        EXPECT_EQ(errorOf([&] { image.loadItem(path); }), "Read beyond end of file");
        // The failed load has already made the short file the target, so a store that went through
        // would replace it with a header that is not its own.
        EXPECT_NE(errorOf([&] { image.storeItem(); }), "no error");
        EXPECT_EQ(TempDir::read(path), shortFile);
    }
}

TEST(ItemFile, StoreFollowsTheKindInUse) {
    TempDir dir;
    ItemImage image;
    // A misc item changed to armor: byte 35 and the armor block, no misc tail.
    std::string misc = itemBytes(5, 69);
    auto path = dir.write("m.pro", misc);
    image.loadItem(path);
    // A change of kind takes two steps: byte 35 is what the file will say, and itemKind names the
    // block to be written.
    image.putByte(pw::Area::Header, 35, 0);
    image.itemKind = "armor";
    image.storeItem();
    std::string stored = TempDir::read(path);
    // 57 + 72 bytes: the 12 bytes that followed the misc header are dropped, not put behind the
    // armor block. The ASSERT keeps the substr calls below within the string.
    ASSERT_EQ(stored.size(), 129u);
    EXPECT_EQ(stored.substr(0, 35), misc.substr(0, 35));
    EXPECT_EQ(stored[35], 0);
    EXPECT_EQ(stored.substr(57), areaBytes(image, Area::Armor));

    // A drug with extra bytes behind its block changed to Key keeps the drug
    // block (the kind in use) but drops the drug's extra bytes.
    std::string drug = itemBytes(2, 140);
    image.loadItem(dir.write("d.pro", drug));
    image.putByte(pw::Area::Header, 35, 6);
    image.storeItem();
    std::string asKey = TempDir::read(image.itemFile);
    // 57 + 68 = 125. The other 15 of the 140 bytes belonged to the layout that was read, and this
    // no longer applies once byte 35 differs.
    EXPECT_EQ(asKey.size(), 125u);
    EXPECT_EQ(asKey.substr(57), drug.substr(57, 68));

    // An armor file cut short in its block and then given the armor type
    // again keeps the layout it was read with: the bytes kept behind the
    // header are written once, and nothing of the item read before fills the gap.
    std::string previous = itemBytes(0, 129, 7);
    image.loadItem(dir.write("prev.pro", previous));
    std::string cut = itemBytes(0, 100, 8);
    auto cutPath = dir.write("cut.pro", cut);
    EXPECT_EQ(errorOf([&] { image.loadItem(cutPath); }), "Read beyond end of file");
    // Byte 35 was 0 already, so it still matches the kind read. Writing a full armor block instead
    // would give 129 bytes, the last 29 of them from prev.pro.
    image.putByte(pw::Area::Header, 35, 0);
    image.itemKind = "armor";
    image.storeItem();
    EXPECT_EQ(TempDir::read(cutPath), cut);
}

TEST(ItemFile, StoreKeepsTheLayoutReadWhileByte35HoldsTheKindRead) {
    TempDir dir;
    for (int kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        // Twelve bytes more than the kind needs, so each file has a tail that the store must keep.
        std::string bytes = itemBytes(kind, (kind < 5 ? kFileLength[kind] : 57) + 12);
        auto path = dir.write("k.pro", bytes);
        ItemImage image;
        image.loadItem(path);
        image.itemKind.clear(); // what an open that loaded nothing used to leave
        image.storeItem();
        EXPECT_EQ(TempDir::read(path), bytes);
        // A wrong itemKind has no effect either: as long as byte 35 equals the code that was read,
        // the store does not go by itemKind.
        image.itemKind = "weapon";
        image.storeItem();
        EXPECT_EQ(TempDir::read(path), bytes);
    }

    // Misc changed to Armor and back to Misc: the armor block never reaches
    // the file and the 12 bytes behind the header stay.
    std::string misc = itemBytes(5, 69);
    auto path = dir.write("m.pro", misc);
    ItemImage image;
    image.loadItem(path);
    image.putByte(pw::Area::Header, 35, 0);
    image.itemKind = "armor";
    // itemKind still says armor, but byte 35 is back at the code that was read, and that decides.
    image.putByte(pw::Area::Header, 35, 5);
    image.storeItem();
    EXPECT_EQ(TempDir::read(path), misc);
}

TEST(ItemFile, FailedStoreLeavesFileAndImage) {
    // One cause of failure. With a step, that stage of the store fails with the system error err;
    // without one, the permissions of the file do it. Known errors get a text of their own, others
    // are reported by number.
    struct Case {
        const char* what;
        std::optional<pw::WriteStep> step; // none: the file is read-only
        int err;
        std::string message;
    };
    const Case cases[] = {
        {"creating the temporary file", pw::WriteStep::CreateTemp, syserr::kDenied,
         "File access denied"},
        {"writing", pw::WriteStep::Write, syserr::kDiskFull, "Disk full"},
        {"flushing", pw::WriteStep::Flush, syserr::kIo, "I/O error " + std::to_string(syserr::kIo)},
        {"renaming", pw::WriteStep::Rename, syserr::kCrossDevice,
         "I/O error " + std::to_string(syserr::kCrossDevice)},
        {"read-only file", std::nullopt, 0, "File access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ItemImage image;
        std::string drug = itemBytes(2, 125);
        auto path = dir.write("d.pro", drug);
        image.loadItem(path);
        // The image now differs from the file, so a write that got through would show on disk, and
        // a store that works later can be recognised by 42 = 0x2A.
        image.putInt(pw::Area::Drug, 42, 57, -1);
        std::string before = areaBytes(image, Area::Header) + areaBytes(image, Area::Drug);

        FaultGuard guard;
        // On POSIX a rename replaces a read-only file, because the folder's permission decides.
        // The refusal must therefore come from a look at the file's own permission.
        if (c.step)
            pw::setWriteFault(*c.step, c.err);
        else
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        EXPECT_EQ(errorOf([&] { image.storeItem(); }), c.message);
        EXPECT_EQ(TempDir::read(path), drug);
        // One entry means the item itself: no temporary file may stay behind, whichever step
        // failed.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
        EXPECT_EQ(areaBytes(image, Area::Header) + areaBytes(image, Area::Drug), before);

        // Once the cause is gone the same image is stored.
        pw::setWriteFault(std::nullopt);
        // Write permission matters for the read-only case; in the others this changes nothing that
        // the store depends on.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        image.storeItem();
        EXPECT_EQ(TempDir::read(path).substr(57, 4), std::string("\0\0\0\x2A", 4));
    }
}

TEST(ItemFile, HostileFilesGiveAClearErrorOrComeBackWhole) {
    // A path to open and the error expected. make runs inside the loop, because the folder it
    // writes to is new for each case.
    struct Case {
        const char* what;
        std::function<std::string(const TempDir&)> make; // returns the path to open
        std::string error;                               // of the load; empty when it loads
    };
    // The inner lambda holds its own copy of the bytes, as the parameter is gone by the time make
    // is called.
    auto file = [](std::string bytes) {
        return [bytes](const TempDir& dir) { return dir.write("00000001.pro", bytes); };
    };
    // Every third byte becomes NUL at even offsets and 26 at odd ones, so byte 57, the first of
    // the block, is 26. NUL ends a C string, and 26 ends a file read in text mode on Windows;
    // neither may cut an item short.
    std::string mixed = itemBytes(3, 122);
    for (std::size_t i = 0; i < mixed.size(); i += 3)
        if (i != 35)
            mixed[i] = i % 2 ? '\x1A' : '\0';
    const Case cases[] = {
        {"a folder named like an item file",
         [](const TempDir& dir) {
             fs::create_directory(dir.file("00000001.pro"));
             return dir.file("00000001.pro");
         },
         "File access denied"},
        {"a file gone between listing and opening",
         [](const TempDir& dir) { return dir.file("00000001.pro"); }, "File not found"},
        {"NUL bytes only", file(std::string(129, '\0')), ""},
        {"byte 26 only, kind code 26", file(std::string(1000, '\x1A')), ""},
        {"NUL bytes and byte 26 among the fields", file(mixed), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ItemImage image;
        std::string previous = itemBytes(0, 129, 3);
        image.loadItem(dir.write("prev.pro", previous));
        auto path = c.make(dir);
        bool existed = fs::exists(path);
        // A folder or an absent path has no content to read, so there is nothing to compare later.
        std::string original = fs::is_regular_file(path) ? TempDir::read(path) : "";
        EXPECT_EQ(errorOf([&] { image.loadItem(path); }), c.error.empty() ? "no error" : c.error);
        // A store never writes the previous item's header under this path.
        std::string stored = errorOf([&] { image.storeItem(); });
        // The store must succeed exactly when the load did.
        EXPECT_EQ(stored == "no error", c.error.empty()) << stored;
        // After a failed load the store must not create the file that was absent, nor remove the
        // folder.
        EXPECT_EQ(fs::exists(path), existed);
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(TempDir::read(path), original);
        }
        EXPECT_EQ(TempDir::read(dir.file("prev.pro")), previous);
    }
}
