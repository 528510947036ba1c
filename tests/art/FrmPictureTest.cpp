/*
 * Checks the reading of picture files by building them from known content and comparing what comes
 * back. frmFileBytes turns an FrmContent into file bytes, FrmPicture parses them, and expectFrame
 * compares a parsed frame with the data it was built from. Damaged files are made by overwriting
 * or cutting the bytes of a good one at fixed offsets, and the whole error text is compared. The
 * last tests go through readFrmPicture, with loose files and files inside an archive.
 */
#include "art/FrmPicture.h"

#include "art/ArtWriter.h"
#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A frame whose pixels count up from `first`, so that frames differ.
pw::FrmFrameData countingFrame(int width, int height, int first, int xOffset = 0, int yOffset = 0) {
    pw::FrmFrameData frame{width, height, xOffset, yOffset, {}};
    // The cast wraps at 256, so long frames repeat their values. A width or height of zero gives
    // no pixels at all.
    for (int i = 0; i < width * height; ++i)
        frame.pixels.push_back(static_cast<std::uint8_t>(first + i));
    return frame;
}

// Copies the parsed pixels into a vector, so that they compare directly with those of
// FrmFrameData.
std::vector<std::uint8_t> pixelsOf(const pw::FrmFrame& frame) {
    return {frame.pixels.begin(), frame.pixels.end()};
}

void expectFrame(const pw::FrmFrame& frame, const pw::FrmFrameData& expected) {
    EXPECT_EQ(frame.width, expected.width);
    EXPECT_EQ(frame.height, expected.height);
    EXPECT_EQ(frame.xOffset, expected.xOffset);
    EXPECT_EQ(frame.yOffset, expected.yOffset);
    EXPECT_EQ(pixelsOf(frame), expected.pixels);
}

// Overwrites two bytes in place, high byte first, as the picture format stores its numbers. The
// string must already reach `at + 2`, since nothing is appended.
void put16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

// The high half goes first, so 0xFFFE0001 is written as FF FE 00 01.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, static_cast<std::uint16_t>(value >> 16));
    put16(bytes, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

TEST(FrmPicture, OneDirectionWithSeveralFramesOfOddWidths) {
    pw::FrmContent content;
    content.framesPerSecond = 12;
    content.actionFrame = 2;
    content.xShifts = {-3, 0, 0, 0, 0, 0};
    content.yShifts = {7, 0, 0, 0, 0, 0};
    // The frames have 6, 5 and 7 pixels. With 12-byte headers they start at 0, 18 and 35 in the
    // frame area, so a reader that padded rows or frames would miss the later ones.
    content.directions = {{countingFrame(3, 2, 1, -1, 2), countingFrame(5, 1, 40, 4, -6),
                           countingFrame(1, 7, 200, 0, 0)}};
    const pw::FrmPicture picture(pw::frmFileBytes(content), "lamp.frm");

    EXPECT_EQ(picture.directionCount(), 1);
    EXPECT_EQ(picture.framesPerDirection(), 3);
    EXPECT_EQ(picture.framesPerSecond(), 12);
    EXPECT_EQ(picture.actionFrame(), 2);
    EXPECT_EQ(picture.xShift(0), -3);
    EXPECT_EQ(picture.yShift(0), 7);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        expectFrame(picture.frame(0, f), content.directions[0][f]);
    }
}

TEST(FrmPicture, SixDirectionsEachWithItsOwnFrames) {
    pw::FrmContent content;
    for (int d = 0; d < 6; ++d) {
        // Shifts, frame sizes and pixels all depend on `d`, so data taken from a wrong direction
        // shows up. Direction 3, for example, has shifts -30 and 3 and frames of 6 x 1 and 1 x 5.
        content.xShifts[d] = -10 * d;
        content.yShifts[d] = d;
        content.directions.push_back(
            {countingFrame(3 + d, 1, 10 * d + 1, d, -d), countingFrame(1, 2 + d, 100 + d)});
    }
    // A direction may repeat another's frames: equal offsets of some, not
    // all, directions still make six.
    std::string bytes = pw::frmFileBytes(content);
    const pw::FrmPicture picture(bytes, "six.frm");
    EXPECT_EQ(picture.directionCount(), 6);
    EXPECT_EQ(picture.framesPerDirection(), 2);
    for (int d = 0; d < 6; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(picture.xShift(d), -10 * d);
        EXPECT_EQ(picture.yShift(d), d);
        for (int f = 0; f < 2; ++f)
            expectFrame(picture.frame(d, f), content.directions[d][f]);
    }

    // The direction offsets begin at byte 34 with four bytes each, so direction 5 has its own at
    // 54.
    put32(bytes, 34 + 4 * 5, 0); // direction 5 shows direction 0's frames
    const pw::FrmPicture shared(bytes, "shared.frm");
    EXPECT_EQ(shared.directionCount(), 6);
    // Frame 1 is found by stepping over frame 0 from the shared start, while direction 4 keeps its
    // own frames.
    expectFrame(shared.frame(5, 1), content.directions[0][1]);
    expectFrame(shared.frame(4, 1), content.directions[4][1]);
}

TEST(FrmPicture, BytesAfterTheFrameAreaAreIgnored) {
    pw::FrmContent content;
    content.directions = {{countingFrame(2, 2, 5)}};
    // The area is 12 + 4 = 16 bytes; the seven added ones lie behind the size the header gives.
    const pw::FrmPicture picture(pw::frmFileBytes(content) + "padding", "padded.frm");
    expectFrame(picture.frame(0, 0), content.directions[0][0]);
}

TEST(FrmPicture, AFrameOrDirectionBeyondThePictureIsNamed) {
    pw::FrmContent content;
    content.directions = {{countingFrame(1, 1, 1), countingFrame(1, 1, 2)}};
    const pw::FrmPicture one(pw::frmFileBytes(content), "one.frm");
    // With a single direction the message ends in "0" instead of a range such as "0 to 1".
    EXPECT_EQ(errorOf([&] { one.frame(1, 0); }),
              "The picture \"one.frm\" has no direction 1: it has 1, 0");
    EXPECT_EQ(errorOf([&] { one.frame(0, 2); }),
              "The picture \"one.frm\" has no frame 2: it has 2 per direction, 0 to 1");
    // Indexes are signed, so the lower bound needs its own check.
    EXPECT_EQ(errorOf([&] { one.frame(0, -1); }),
              "The picture \"one.frm\" has no frame -1: it has 2 per direction, 0 to 1");
    content.directions.assign(6, {countingFrame(1, 1, 1)});
    const pw::FrmPicture six(pw::frmFileBytes(content), "six.frm");
    EXPECT_EQ(errorOf([&] { six.frame(6, 0); }),
              "The picture \"six.frm\" has no direction 6: it has 6, 0 to 5");
}

// Each way a picture file can be damaged, made from a good one of two
// directions' worth of layout: six directions of two frames, 3 x 2 then 1 x 1.
struct DamageCase {
    const char* what;
    // Changes a copy of the good bytes in place. A plain function pointer is enough because the
    // lambdas capture nothing.
    void (*damage)(std::string& bytes);
    const char* message; // after "Damaged picture \"bad.frm\": "
};

// The frame area of the good picture: each direction 12 + 6 + 12 + 1 = 31 bytes.
constexpr std::size_t kDirectionBytes = 31;
constexpr std::size_t kAreaSize = 6 * kDirectionBytes;

// The offsets used below: version at 0, frames per direction at 8, direction offsets from 34, area
// size at 58, frame area from 62. Direction d starts 31 * d into the area and its second frame 18
// bytes later. Within a frame the width is at 0, the height at 2, the pixel count at 4 and the
// pixels at 12. With three frames per direction, the third of direction 0 is read from direction
// 1's bytes without complaint, so the first error comes at the end of direction 5.
const DamageCase kDamageCases[] = {
    {"empty file", [](std::string& b) { b.clear(); },
     "it has 0 bytes, fewer than its 62-byte header"},
    {"header cut", [](std::string& b) { b.resize(61); },
     "it has 61 bytes, fewer than its 62-byte header"},
    {"other version", [](std::string& b) { put32(b, 0, 3); }, "version 3, not 4"},
    {"no frames", [](std::string& b) { put16(b, 8, 0); }, "it has no frames"},
    {"frame area beyond the file", [](std::string& b) { b.resize(b.size() - 1); },
     "its frame area of 186 bytes runs beyond the end of the file, which holds 185 after the "
     "header"},
    {"frame area size huge", [](std::string& b) { put32(b, 58, 0xFFFFFFFF); },
     "its frame area of 4294967295 bytes runs beyond the end of the file, which holds 186 after "
     "the header"},
    {"direction beyond the area", [](std::string& b) { put32(b, 34 + 4 * 3, kAreaSize); },
     "direction 3 starts at 186, beyond its frame area of 186 bytes"},
    {"direction far beyond", [](std::string& b) { put32(b, 34 + 4 * 5, 0xFFFFFFF0); },
     "direction 5 starts at 4294967280, beyond its frame area of 186 bytes"},
    {"frame header cut by the area's end",
     [](std::string& b) { put32(b, 34 + 4 * 5, kAreaSize - 11); },
     "frame 0 of direction 5 starts at 175, too near the end of the frame area of 186 bytes for "
     "its header"},
    {"more frames than the area holds", [](std::string& b) { put16(b, 8, 3); },
     "frame 2 of direction 5 starts at 186, too near the end of the frame area of 186 bytes for "
     "its header"},
    {"pixel count not width x height", [](std::string& b) { put32(b, 62 + 4, 5); },
     "frame 0 of direction 0 is 3 x 2 pixels but gives a pixel count of 5"},
    {"huge pixel count",
     [](std::string& b) {
         // Width and height at their largest. Their product, 65535 * 65535 = 4294836225, fits 32
         // bits only without a sign.
         put16(b, 62 + 31 * 2 + 18, 0xFFFF);
         put16(b, 62 + 31 * 2 + 20, 0xFFFF);
         // The count equals that product, so the frame passes the width x height check and has to
         // be stopped by the bounds check.
         put32(b, 62 + 31 * 2 + 22, 0xFFFE0001);
     },
     "frame 1 of direction 2: its 4294836225 pixels run beyond the end of the frame area"},
    {"pixels beyond the area",
     [](std::string& b) {
         // The height stays 1, so width and count agree. The pixels start at 155 + 18 + 12 = 185
         // in the area, and two of them end at 187, one byte beyond its 186.
         put16(b, 62 + 31 * 5 + 18, 2);
         put32(b, 62 + 31 * 5 + 22, 2);
     },
     "frame 1 of direction 5: its 2 pixels run beyond the end of the frame area"},
};

TEST(FrmPicture, EachDamageIsRefusedWithItsMessage) {
    pw::FrmContent content;
    content.directions.assign(6, {countingFrame(3, 2, 1), countingFrame(1, 1, 9)});
    const std::string good = pw::frmFileBytes(content);
    // The table's offsets hold only for this layout of 62 + 186 = 248 bytes, so a change in the
    // writer stops the test here.
    ASSERT_EQ(good.size(), 62 + kAreaSize);
    // The undamaged bytes must parse, or the errors below would prove nothing about the damage.
    ASSERT_EQ(errorOf([&] { pw::FrmPicture(good, "bad.frm"); }), "no error");
    for (const auto& c : kDamageCases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one damage from carrying over into the next.
        std::string bytes = good;
        c.damage(bytes);
        EXPECT_EQ(errorOf([&] { pw::FrmPicture(bytes, "bad.frm"); }),
                  std::string("Damaged picture \"bad.frm\": ") + c.message);
    }
}

TEST(FrmPicture, EmptyFramesAreFrames) {
    pw::FrmContent content;
    // The first two frames are headers only, at 0 and 12, so the third starts at 24. The second
    // has a height but no width and must keep that height.
    content.directions = {{countingFrame(0, 0, 0), countingFrame(0, 3, 0), countingFrame(2, 1, 7)}};
    const pw::FrmPicture picture(pw::frmFileBytes(content), "blank.frm");
    EXPECT_TRUE(picture.frame(0, 0).pixels.empty());
    EXPECT_EQ(picture.frame(0, 1).height, 3);
    expectFrame(picture.frame(0, 2), content.directions[0][2]);
}

class FrmFileTest : public ::testing::Test {
  protected:
    // Runs before `dir` is destroyed, so the cache is emptied while the archives still exist.
    void TearDown() override { pw::clearArchiveCache(); }
    TempDir dir;
};

TEST_F(FrmFileTest, ReadsLooseAndArchivedFilesAndNamesThem) {
    pw::FrmContent content;
    content.directions = {{countingFrame(3, 3, 1)}};
    const std::string bytes = pw::frmFileBytes(content);
    const std::string loose = dir.write("cup.frm", bytes);
    expectFrame(pw::readFrmPicture(loose).frame(0, 0), content.directions[0][0]);

    pw::ArchiveWriter writer;
    writer.compressed("art\\inven\\cup.frm", bytes);
    // The 3 x 3 frame needs an area of 12 + 9 = 21 bytes, but 70 bytes leave only 8 after the
    // 62-byte header.
    writer.compressed("art\\inven\\cut.frm", bytes.substr(0, 70));
    const std::string archive = dir.write("master.dat", writer.bytes());
    // Asked for with other case and other slashes than the archive stores, and still found.
    const std::string inside = pw::joinPath(archive, "art/inven/CUP.FRM");
    expectFrame(pw::readFrmPicture(inside).frame(0, 0), content.directions[0][0]);
    const std::string cut = pw::joinPath(archive, "art/inven/cut.frm");
    EXPECT_EQ(errorOf([&] { pw::readFrmPicture(cut); }),
              "Damaged picture \"" + cut +
                  "\": its frame area of 21 bytes runs beyond the end of the file, which holds 8 "
                  "after the header");
    EXPECT_EQ(errorOf([&] { pw::readFrmPicture(dir.file("none.frm")); }), "File not found");
}

TEST_F(FrmFileTest, AHugeFileIsRefusedBeforeItIsRead) {
    const std::string path = dir.write("huge.frm", "");
    // One byte above the limit. The added bytes read as zeros, which would fail on the version, so
    // an error about the size shows that the size is checked first.
    std::filesystem::resize_file(pw::toFsPath(path), pw::kMaxFrmFileSize + 1); // sparse
    EXPECT_EQ(errorOf([&] { pw::readFrmPicture(path); }),
              "\"" + path +
                  "\" is not a picture file: it has 33554433 bytes, more than the "
                  "33554432 a picture may have");
}

} // namespace
