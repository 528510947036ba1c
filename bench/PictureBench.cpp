// One inventory picture made ready for the common page, as the window does
// at every change of the list: found, read with the palette, its first frame
// decoded and scaled into the page's box, turned into a pixmap. Once from a
// loose folder beside inven.lst, once through the game's layers from a
// compressed entry of master.dat under a loose data folder.
#include "Targets.h"

#include "art/ArtWriter.h"
#include "art/PicturePlaces.h"
#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "ui/ItemPictures.h"

#include <QApplication>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace pw::bench {
namespace {

// Larger than the game's inventory pictures, with odd sides.
constexpr int kWidth = 127, kHeight = 83;
// The room of a picture box on the page.
const QSize kPageBox(191, 128);

struct PictureData {
    std::string root;
    PicturePlaces loose;
    PicturePlaces layered;
    ~PictureData() {
        std::error_code ec;
        std::filesystem::remove_all(toFsPath(root), ec);
    }
};

const PictureData& pictureData() {
    static const PictureData data = [] {
        PictureData d;
        std::random_device random;
        d.root = fromFsPath(std::filesystem::temp_directory_path() /
                            ("pw-picture-bench-" + std::to_string(random())));
        std::filesystem::create_directories(toFsPath(d.root + "/data/art/inven"));
        std::filesystem::create_directories(toFsPath(d.root + "/game/data/art/inven"));

        std::array<std::array<std::uint8_t, 3>, 256> entries{};
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(i / 4),
                          static_cast<std::uint8_t>(63 - i % 64)};
        FrmFrameData frame{kWidth, kHeight, 0, 0, {}};
        std::mt19937 pixels(7);
        for (int i = 0; i < kWidth * kHeight; ++i)
            frame.pixels.push_back(static_cast<std::uint8_t>(pixels()));
        FrmContent content;
        content.directions = {{frame}};
        const std::string picture = frmFileBytes(content);
        const std::string palette = paletteFileBytes(entries);

        writeFileSafely(d.root + "/data/art/inven/inven.lst", "cup.frm\r\n");
        writeFileSafely(d.root + "/data/art/inven/cup.frm", picture);
        writeFileSafely(d.root + "/data/color.pal", palette);
        d.loose = {{}, d.root + "/data/art/items/items.lst", d.root + "/data/art/inven/inven.lst"};

        ArchiveWriter master;
        for (int i = 0; i < 500; ++i) // a list's worth of other pictures
            master.compressed("art\\inven\\other" + std::to_string(i) + ".frm", picture);
        master.compressed("art\\inven\\cup.frm", picture).compressed("color.pal", palette);
        writeFileSafely(d.root + "/game/master.dat", master.bytes());
        d.layered.layers =
            GameLayers({{d.root + "/game/data", false}, {d.root + "/game/master.dat", true}});
        return d;
    }();
    return data;
}

void pagePicture(benchmark::State& state, const PicturePlaces& places) {
    for (auto _ : state) {
        const ui::ShownPicture shown =
            ui::itemPicture(places, PictureFolder::Inventory, "cup.frm", kPageBox, 1.0);
        if (shown.pixmap.isNull())
            state.SkipWithError(shown.text.toStdString().c_str());
        benchmark::DoNotOptimize(shown);
    }
}

void LoosePagePicture(benchmark::State& state) {
    pagePicture(state, pictureData().loose);
}
BENCHMARK(LoosePagePicture)->Unit(benchmark::kMicrosecond);

void ArchivedPagePicture(benchmark::State& state) {
    pagePicture(state, pictureData().layered);
}
BENCHMARK(ArchivedPagePicture)->Unit(benchmark::kMicrosecond);

std::vector<Target> targets(const RecordingReporter& t) {
    return {
        {"inventory picture for the page, loose", t.seconds("LoosePagePicture") * 1e3, 2.0, " ms"},
        {"inventory picture for the page, through the layers from master.dat",
         t.seconds("ArchivedPagePicture") * 1e3, 2.0, " ms"},
    };
}

} // namespace
} // namespace pw::bench

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    pw::bench::pictureData();
    return pw::bench::runWithTargets(argc, argv, pw::bench::targets);
}
