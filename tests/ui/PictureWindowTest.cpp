#include "UiFixture.h"

#include "art/ArtWriter.h"
#include "common/ArchiveWriter.h"
#include "common/VirtualFs.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <array>

using pw::ItemImage;

namespace {

using Entries = std::array<std::array<std::uint8_t, 3>, 256>;

// Entry i of the test palette is (i % 64, 2 * i % 64, 7); entry 9 is unused.
Entries testEntries() {
    Entries entries{};
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(2 * i % 64), 7};
    entries[9] = {200, 0, 0};
    return entries;
}

QColor colourOf(int index) {
    const auto e = testEntries()[index];
    return QColor(e[0] * 4, e[1] * 4, e[2] * 4);
}

// A still picture of `width` x `height` whose pixels are `first`, first + 1, ...
// (index 0 where that passes 255, which stays transparent).
std::string picture(int width, int height, int first) {
    pw::FrmContent content;
    pw::FrmFrameData frame{width, height, 0, 0, {}};
    for (int i = 0; i < width * height; ++i)
        frame.pixels.push_back(static_cast<std::uint8_t>(first + i > 255 ? 0 : first + i));
    content.directions = {{frame}};
    return pw::frmFileBytes(content);
}

class PictureWindowTest : public UiFixture {
  protected:
    void TearDown() override {
        UiFixture::TearDown();
        pw::clearArchiveCache();
    }

    QLabel* box(const char* name) { return control<QLabel>(name); }
    // The picture a box shows, in device-independent pixels; null when it shows text.
    QImage shown(const char* name) {
        const QPixmap pixmap = box(name)->pixmap();
        return pixmap.isNull() ? QImage() : pixmap.toImage();
    }
    void openWithPictures(int ground, int inventory) {
        openItem(5, [&](ItemImage& i) {
            i.putInt(pw::Area::Header, ground, 8, -1);
            i.putInt(pw::Area::Header, inventory, 52, -1);
        });
    }
    // Expects `image` to be the picture `first`, `first` + 1, ... of `width`
    // pixels a row, enlarged `factor` times.
    void expectPicture(const QImage& image, int width, int height, int first, int factor) {
        ASSERT_EQ(image.width(), width * factor);
        ASSERT_EQ(image.height(), height * factor);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
                const QColor got = image.pixelColor(x * factor + factor - 1, y * factor);
                const int index = first + y * width + x;
                EXPECT_EQ(got.rgb(), colourOf(index).rgb());
                EXPECT_EQ(got.alpha(), 255);
            }
    }
};

TEST_F(PictureWindowTest, ThePageShowsThePicturesTheListsNameAsTheyChange) {
    dir.write("files/color.pal", pw::paletteFileBytes(testEntries()));
    dir.write("files/ground0.frm", picture(3, 2, 10));
    dir.write("files/GROUND1.FRM", picture(5, 3, 40));
    dir.write("files/inv1.frm", picture(11, 7, 100));
    dir.write("files/inv3.frm", picture(301, 41, 1)); // too wide for its box
    dir.write("files/inv4.frm", "not a picture");
    start();

    openWithPictures(0, 1);
    expectPicture(shown("groundPicture"), 3, 2, 10, 2); // enlarged twice, no more
    expectPicture(shown("invenPicture"), 11, 7, 100, 2);

    // The user picks other entries; the pictures follow.
    list("groundArtList")->setCurrentIndex(1);
    expectPicture(shown("groundPicture"), 5, 3, 40, 2);
    list("invenArtList")->setCurrentIndex(3);
    const QImage reduced = shown("invenPicture");
    const QSize room = box("invenPicture")->contentsRect().size();
    EXPECT_EQ(reduced.width(), room.width());
    EXPECT_EQ(reduced.height(), 41 * room.width() / 301);

    // Texts where there is no picture to show.
    list("groundArtList")->setCurrentIndex(2);
    EXPECT_TRUE(shown("groundPicture").isNull());
    EXPECT_EQ(box("groundPicture")->text(), "no picture");
    list("invenArtList")->setCurrentIndex(4);
    EXPECT_TRUE(shown("invenPicture").isNull());
    EXPECT_EQ(box("invenPicture")->toolTip(),
              QString::fromStdString("Damaged picture \"" + dir.file("files/inv4.frm") +
                                     "\": it has 13 bytes, fewer than its 62-byte header"));

    // Another item shows its own pictures, and one without a list entry none.
    openWithPictures(1, -1);
    expectPicture(shown("groundPicture"), 5, 3, 40, 2);
    EXPECT_EQ(box("invenPicture")->text(), "no picture");
    std::filesystem::remove(pw::toFsPath(dir.file("files/color.pal")));
    openWithPictures(0, 1);
    EXPECT_EQ(box("groundPicture")->text(), "no palette found");
    EXPECT_EQ(box("invenPicture")->text(), "no palette found");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(PictureWindowTest, WithLayersPicturesComeFromTheArchiveAndTheLooseFolderAboveIt) {
    pw::ArchiveWriter master;
    master.compressed("ART\\ITEMS\\GROUND0.FRM", picture(3, 2, 10))
        .compressed("art\\items\\ground1.frm", picture(2, 2, 50))
        .stored("art\\inven\\inv0.frm", picture(7, 3, 20))
        .compressed("color.pal", pw::paletteFileBytes(testEntries()));
    std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/art/items")));
    dir.write("game/master.dat", master.bytes());
    dir.write("game/data/art/items/ground1.frm", picture(4, 1, 70));
    pw::HiveFileRegistry store(pw::defaultHivePath());
    pw::writeLayers(store, pw::GameLayers({{dir.file("game/data"), false},
                                           {dir.file("game/master.dat"), true}}));
    start();
    // The lists and names stay those of files/ (their rows are real folders):
    // with layers, pictures and the palette are looked up in the layers only.

    openWithPictures(0, 0);
    expectPicture(shown("groundPicture"), 3, 2, 10, 2);
    expectPicture(shown("invenPicture"), 7, 3, 20, 2);
    list("groundArtList")->setCurrentIndex(1);
    expectPicture(shown("groundPicture"), 4, 1, 70, 2); // the loose copy wins
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(PictureWindowTest, TheOpenPopupShowsTheHighlightedEntrysPicture) {
    dir.write("files/color.pal", pw::paletteFileBytes(testEntries()));
    dir.write("files/ground0.frm", picture(3, 2, 10));
    dir.write("files/ground2.frm", picture(6, 5, 30));
    start();
    openWithPictures(0, -1);
    QComboBox* ground = list("groundArtList");
    auto* preview = mainWindow().findChild<QLabel*>(QStringLiteral("groundArtPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isVisible());

    ground->showPopup(); // its first opening builds the popup
    ASSERT_TRUE(ground->view()->isVisible());
    EXPECT_TRUE(preview->isVisible()) << "the chosen entry is shown as the popup opens";
    expectPicture(preview->pixmap().toImage(), 3, 2, 10, 2);
    ground->view()->setCurrentIndex(ground->model()->index(2, 0));
    EXPECT_TRUE(preview->isVisible());
    expectPicture(preview->pixmap().toImage(), 6, 5, 30, 2);
    // Beside the popup, not over it.
    const QRect popup = ground->view()->window()->frameGeometry();
    EXPECT_FALSE(popup.intersects(preview->frameGeometry()));

    ground->view()->setCurrentIndex(ground->model()->index(1, 0));
    EXPECT_EQ(preview->text(), "no picture");
    // Highlighting chooses nothing: the page still shows the item's picture.
    expectPicture(shown("groundPicture"), 3, 2, 10, 2);

    ground->hidePopup();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(ground->currentIndex(), 0);
    ground->showPopup(); // opened again, the popup built before is watched still
    EXPECT_TRUE(preview->isVisible());
    ground->hidePopup();
    EXPECT_FALSE(preview->isVisible());
}

} // namespace
