#include "item/ItemFile.h"

#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemEdit.h"
#include "item/ItemImage.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

constexpr std::uint64_t kGiB = 1ull << 30;

std::string tooLarge(const std::string& path, std::uint64_t size) {
    return "\"" + path + "\" is not an item file: it has " + std::to_string(size) +
           " bytes, more than the 65536 an item file may have";
}

// Peak memory of the process so far, in KiB; 0 where it cannot be read.
long peakKiB() {
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return 0;
#endif
}

class ItemFileTest : public ::testing::Test {
  protected:
    void TearDown() override { pw::clearArchiveCache(); }
    TempDir dir;
};

// Up to 64 KiB is read whole; one byte more is refused with the file's size.
TEST_F(ItemFileTest, ReadsItemsUpTo64KiB) {
    const std::string largest(pw::kMaxItemFileSize, 'x');
    EXPECT_EQ(pw::readItemFile(dir.write("a.pro", largest)), largest);
    const std::string path = dir.write("b.pro", largest + "x");
    EXPECT_EQ(errorOf([&] { pw::readItemFile(path); }), tooLarge(path, 65537));
    EXPECT_EQ(errorOf([&] { pw::readItemFile(dir.file("absent.pro")); }), "File not found");
}

// A file of a gigabyte, loose or inflating out of an archive, is refused
// before it is read: quickly and without the memory it would take.
TEST_F(ItemFileTest, AGigabyteIsRefusedUnread) {
    const std::string loose = dir.file("huge.pro");
    std::filesystem::resize_file(pw::toFsPath(dir.write("huge.pro", "")), kGiB);

    // A megabyte of packed data may well claim a gigabyte unpacked.
    archive_test::ArchiveBuilder builder;
    builder.compressed("proto\\items\\huge.pro", std::string(1000, '\0'));
    auto& entry = builder.layout().entries.back();
    builder.layout().data.resize(1 << 20, '\x55');
    entry.packedSize = 1 << 20;
    entry.size = static_cast<std::uint32_t>(kGiB);
    const std::string archive = dir.write("master.dat", builder.bytes());
    const std::string archived = archive + pw::kPathSeparator + "proto" + pw::kPathSeparator +
                                 "items" + pw::kPathSeparator + "huge.pro";

    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { pw::readItemFile(loose); }), tooLarge(loose, kGiB));
    EXPECT_EQ(errorOf([&] { pw::readItemFile(archived); }), tooLarge(archived, kGiB));
    pw::ItemImage image;
    EXPECT_EQ(errorOf([&] { image.loadItem(archived); }), tooLarge(archived, kGiB));
    EXPECT_EQ(errorOf([&] { pw::ItemEdit::open(loose); }), tooLarge(loose, kGiB));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_LT(peakKiB() - before, 50 * 1024);
}

} // namespace
