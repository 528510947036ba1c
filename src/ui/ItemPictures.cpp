/*
 * Shows the pictures of the entries chosen in two art lists, and a floating preview beside a
 * list's open popup. An entry's text goes to itemPicture, which finds the file, then to pictureOf,
 * which reads it with the palette, scales one frame and returns a pixmap or a text in its place;
 * showIn puts either into a label. A new selection redraws the box, while a highlight or the
 * opening of the popup redraws the preview and its closing hides it. Both sides live in m_sides,
 * which the constructor must fill before it connects the lists.
 */
#include "ui/ItemPictures.h"

#include "art/FrmPicture.h"
#include "art/Palette.h"
#include "art/PicturePlaces.h"
#include "art/RgbaImage.h"
#include "common/Error.h"
#include "ui/Codepage.h"
#include "ui/ErrorGuard.h"
#include "ui/Program.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace pw::ui {
namespace {

// The largest enlargement of a picture, in device-independent pixels.
constexpr int kMaxEnlargement = 2;
// The room a popup's preview gives a picture.
constexpr QSize kPreviewBox(140, 110);

// A path breaks only at its separators when it wraps: lets a long path in an
// error wrap there instead of running out of its box.
QString wrappable(QString text) {
    // Takes a copy, so the caller's text stays free of the zero-width spaces; showIn puts that
    // plain text in the tool tip.
    text.replace(u'/', QStringLiteral("/\u200B"));
    text.replace(u'\\', QStringLiteral("\\\u200B"));
    return text;
}

QLabel* pictureLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void showIn(QLabel* label, const ShownPicture& shown) {
    if (shown.pixmap.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(wrappable(shown.text));
        label->setToolTip(shown.text);
    } else {
        label->setText(QString());
        label->setPixmap(shown.pixmap);
        label->setToolTip(QString());
    }
}

} // namespace

ShownPicture itemPicture(const PicturePlaces& places, PictureFolder folder,
                         const std::string& listLine, QSize box, qreal pixelRatio) {
    // Only finding the file needs this; pictureOf catches its own errors. Either way an Error ends
    // up as text in the picture's place.
    try {
        return pictureOf(findPicture(places, folder, listLine), places, box, pixelRatio);
    } catch (const Error& e) {
        return {{}, QString::fromStdString(errorText(e))};
    }
}

ShownPicture pictureOf(const std::optional<std::string>& file, const PicturePlaces& places,
                       QSize box, qreal pixelRatio) {
    const QString noPicture = QStringLiteral("no picture");
    try {
        if (!file)
            return {{}, noPicture};
        const auto paletteFile = findPalette(places);
        if (!paletteFile)
            return {{}, QStringLiteral("no palette found")};
        const FrmPicture picture = readFrmPicture(*file);
        const Palette palette = readPalette(*paletteFile);
        const FrmFrame frame = picture.frame(0, 0);
        if (frame.pixels.empty())
            return {{}, noPicture};
        // Sizes are in device pixels: at a ratio of 1.5 the 140 by 110 preview box becomes 210 by
        // 165 and the enlargement limit 3. At 1.25 the limit is 2.5, cut to 2; the max keeps it at
        // 1 when the ratio is below 0.5.
        const RgbaImage scaled = scaleToFit(
            frameToRgba(frame, palette), static_cast<int>(std::floor(box.width() * pixelRatio)),
            static_cast<int>(std::floor(box.height() * pixelRatio)),
            std::max(1, static_cast<int>(std::floor(kMaxEnlargement * pixelRatio))));
        if (scaled.bytes.empty())
            return {{}, QString()};
        // The image only refers to the bytes and copies nothing, so scaled has to outlive it. A
        // line is 4 bytes per pixel with no padding.
        QImage image(scaled.bytes.data(), scaled.width, scaled.height, scaled.width * 4,
                     QImage::Format_RGBA8888);
        QPixmap pixmap = QPixmap::fromImage(image); // a deep copy: the bytes go with `scaled`
        pixmap.setDevicePixelRatio(pixelRatio);
        return {pixmap, QString()};
    } catch (const Error& e) {
        return {{}, QString::fromStdString(errorText(e))};
    }
}

void showPicture(QLabel* label, const ShownPicture& shown) {
    showIn(label, shown);
}

// Deleted with the page, its parent. The order of m_sides, ground then inventory, is also that of
// the names and captions below.
ItemPictures::ItemPictures(Program& program, QWidget* page, QComboBox* groundList,
                           QComboBox* inventoryList, QRect area)
    : QObject(page),
      m_program(program), m_sides{{groundList, nullptr, nullptr, PictureFolder::Ground},
                                  {inventoryList, nullptr, nullptr, PictureFolder::Inventory}} {
    const char* boxNames[] = {"groundPicture", "invenPicture"};
    const char* previewNames[] = {"groundArtPreview", "invenArtPreview"};
    const QString captions[] = {QStringLiteral("[ On ground ]"),
                                QStringLiteral("[ In inventory ]")};
    // An area 401 wide gives two boxes of 199 with 3 between them, the second 202 to the right of
    // the first.
    const int width = (area.width() - 3) / 2;
    for (int i = 0; i < 2; ++i) {
        Side& side = m_sides[i];
        auto* group = new QGroupBox(captions[i], page);
        group->setGeometry(area.left() + i * (width + 3), area.top(), width, area.height());
        auto* layout = new QVBoxLayout(group);
        layout->setContentsMargins(4, 0, 4, 4);
        side.box = pictureLabel(group, boxNames[i]);
        layout->addWidget(side.box);

        // A window of its own that takes no focus, so the popup stays open.
        side.preview = pictureLabel(page, previewNames[i]);
        side.preview->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        side.preview->setFixedSize(kPreviewBox + QSize(8, 8));
        side.preview->setFrameShape(QFrame::Box);
        side.preview->setAutoFillBackground(true);

        connect(side.list, &QComboBox::currentIndexChanged, this, [this, i] { show(m_sides[i]); });
        connect(side.list, &QComboBox::highlighted, this,
                [this, i](int entry) { showPreview(m_sides[i], entry); });
        // The popup is built when first opened: its show and hide are watched from then on.
        side.list->installEventFilter(this);
        show(side);
    }
}

// Built anew for each picture, so changed layers or list files count from the next one on.
PicturePlaces ItemPictures::places() const {
    return {m_program.layers(), m_program.paths().itemsLstFile, m_program.paths().invenLstFile};
}

void ItemPictures::refresh() {
    for (const Side& side : m_sides)
        show(side);
}

void ItemPictures::show(const Side& side) {
    guard([&] {
        const int entry = side.list->currentIndex();
        // No entry chosen shows nothing: no item, or a number the list lacks.
        const std::string line =
            entry < 0 ? std::string() : fromUi(side.list->itemText(entry), QString());
        // Before the first layout the label may have no inner room yet; its whole size is used
        // then.
        const QSize room = side.box->contentsRect().size();
        showIn(side.box,
               itemPicture(places(), side.folder, line, room.isEmpty() ? side.box->size() : room,
                           side.box->devicePixelRatioF()));
    });
}

void ItemPictures::showPreview(const Side& side, int entry) {
    guard([&] {
        if (entry < 0 || !side.list->view()->isVisible()) {
            side.preview->hide();
            return;
        }
        const std::string line = fromUi(side.list->itemText(entry), QString());
        showIn(side.preview, itemPicture(places(), side.folder, line, kPreviewBox,
                                         side.list->devicePixelRatioF()));
        placePreview(side);
        side.preview->show();
        side.preview->raise();
    });
}

void ItemPictures::placePreview(const Side& side) {
    // Beside the popup, on the right unless the screen ends there.
    const QRect popup = side.list->view()->window()->frameGeometry();
    // For a popup 200 wide at 400, right() is 599 and the preview starts at 601. If its 148 pixels
    // would pass the screen's edge, it goes to 400 - 2 - 148 = 250 instead.
    QPoint at(popup.right() + 2, popup.top());
    if (const QScreen* screen = side.list->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + side.preview->width() > room.right())
            at.setX(popup.left() - 2 - side.preview->width());
    }
    side.preview->move(at);
}

bool ItemPictures::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            child->installEventFilter(this);
        return false;
    }
    auto isPopupOf = [watched](const Side& side) {
        // The popup is the list's child that is a window; a child inside the list, such as a line
        // edit, fails the last test.
        return watched->parent() == side.list && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow();
    };
    if (event->type() == QEvent::Hide)
        for (const Side& side : m_sides)
            if (isPopupOf(side))
                side.preview->hide();
    if (event->type() == QEvent::Show)
        for (const Side& side : m_sides)
            if (isPopupOf(side)) {
                // Opening the popup need not highlight anything, so the first preview is started
                // here, from the view's current row or else the chosen entry.
                const int entry = side.list->view()->currentIndex().row();
                showPreview(side, entry >= 0 ? entry : side.list->currentIndex());
            }
    return false;
}

} // namespace pw::ui
