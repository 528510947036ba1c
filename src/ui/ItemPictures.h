#pragma once

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QWidget;

namespace pw {
struct PicturePlaces;
enum class PictureFolder;
} // namespace pw

namespace pw::ui {

class Program;

// What a picture box shows: the picture, or a short text in its place.
struct ShownPicture {
    QPixmap pixmap; // null when the text stands instead
    QString text;
};

// The first frame of the first direction of the picture that `listLine` (a
// line of items.lst or inven.lst) names, scaled to fit `box` (device-
// independent pixels) and never enlarged beyond twice its size, drawn for a
// screen of `pixelRatio` device pixels a point. Instead of it the texts "no
// picture" (no line, no such file, a frame without pixels) and "no palette
// found", or the error that reading the picture or the palette gave.
ShownPicture itemPicture(const PicturePlaces& places, PictureFolder folder,
                         const std::string& listLine, QSize box, qreal pixelRatio);

// The same for a picture file found already (nothing: "no picture").
ShownPicture pictureOf(const std::optional<std::string>& file, const PicturePlaces& places,
                       QSize box, qreal pixelRatio);

// Shows the picture in the label, or its text in its place.
void showPicture(QLabel* label, const ShownPicture& shown);

// The item's pictures on the common page: one box for the picture on the
// ground and one for the inventory picture, in the page's `area`, each
// following its list whatever changes it (a pick, a shown item, new entries).
// While a list's popup is open, the entry under the pointer or the keyboard
// is shown beside it. Pictures and the palette are looked up where the
// program's layers, or else the lists' folders, keep them (PicturePlaces.h).
class ItemPictures : public QObject {
  public:
    ItemPictures(Program& program, QWidget* page, QComboBox* groundList, QComboBox* inventoryList,
                 QRect area);

    // Shows the lists' current entries again.
    void refresh();

  private:
    struct Side {
        QComboBox* list;
        QLabel* box;
        QLabel* preview; // beside the open popup
        PictureFolder folder;
    };

    Program& m_program;
    Side m_sides[2];

    PicturePlaces places() const;
    void show(const Side& side);
    void showPreview(const Side& side, int entry);
    void placePreview(const Side& side);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace pw::ui
