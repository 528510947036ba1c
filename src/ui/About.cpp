/*
 * Builds a fixed-size dialog in its constructor: a group box with a grid holding the title, the
 * caption and value rows and a read-only bug list, and a Done button placed below the group. Done
 * reaches accept() directly and Escape reaches it through the reject() override, so both close
 * with the same result.
 */
#include "ui/About.h"

#include "common/Version.h"
#include "ui/Controls.h"
#include "ui/Look.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace pw::ui {
namespace {

// Each entry is one displayed line, since the box does not wrap. The text is converted with
// fromLatin1, so characters outside Latin-1 would come out wrong.
const char* const kBugLines[] = {
    "PWR won't modify 00000455.pro file (car trunk). It's not a ",
    "normal container, or any other item type, so you'll just have ",
    "to leave the trunk alone.",
    "",
    "Also, PWR has problems modifying other item files in ",
    "savegame directory. Actually, I don't know any other than ",
    "car trunk, but that's what one of the feedbacks said, so, ",
    "basically, only mod files in data\\proto\\items directory.",
};

QFont titleFont() {
    QFont font(QStringLiteral("Gothic821 Cn BT"));
    // Qt silently substitutes another font for a missing family, so the list of installed families
    // is checked first. The style hint then steers the choice if the second family is missing as
    // well.
    if (!QFontDatabase::families().contains(font.family())) {
        font = QFont(QStringLiteral("DejaVu Sans Condensed"));
        font.setStyleHint(QFont::SansSerif);
    }
    // A pixel size does not vary with the screen's DPI, so the title keeps fitting its label's
    // fixed height of 56.
    font.setPixelSize(40);
    return font;
}

} // namespace

TaboutWindow::TaboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("About"));
    // No title-bar buttons: Done, Enter and Escape are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The group box takes the upper 197 pixels. The button starts at 204 and ends at 229, inside
    // the height of 233, so a change to one of these numbers affects the others.
    setFixedSize(526, 233);
    applyLook(this);

    auto* group = new QGroupBox(QStringLiteral("[ About PWR ]"), this);
    group->setGeometry(0, 0, 526, 197);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(2);

    auto* title = new QLabel(QStringLiteral("Protowright"), group);
    title->setObjectName(QStringLiteral("title"));
    title->setFont(titleFont());
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(56);
    grid->addWidget(title, 0, 0, 1, 2);

    QFont captionFont = font();
    captionFont.setPixelSize(13);
    QFont valueFont = captionFont;
    valueFont.setBold(true);
    // The columns are the value label's object name, the caption and the shown value.
    const QString rows[][3] = {
        {QStringLiteral("version"), QStringLiteral("Version:"), QString::fromLatin1(kVersion)},
        {QStringLiteral("author"), QStringLiteral("Author:"),
         QStringLiteral("The Protowright developers")},
        {QStringLiteral("email"), QStringLiteral("E-mail:"),
         QStringLiteral("protowright@users.invalid")},
        {QStringLiteral("homePage"), QStringLiteral("Home Page URL:"),
         QStringLiteral("protowright.invalid")},
    };
    // Row 0 holds the title. The four entries take rows 1 to 4, which leaves `row` at 5 for the
    // bug list.
    int row = 1;
    for (const auto& [name, caption, value] : rows) {
        auto* label = new QLabel(caption, group);
        label->setFont(captionFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* text = new QLabel(value, group);
        text->setObjectName(name);
        text->setFont(valueFont);
        // Lets the user select a value with the mouse in order to copy it.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(label, row, 0);
        grid->addWidget(text, row, 1);
        ++row;
    }

    auto* bugsLabel = new QLabel(QStringLiteral("Bugs:"), group);
    bugsLabel->setFont(captionFont);
    bugsLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* bugs = new QPlainTextEdit(group);
    bugs->setObjectName(QStringLiteral("bugs"));
    bugs->setReadOnly(true);
    bugs->setFrameShape(QFrame::NoFrame);
    bugs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    bugs->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const char* line : kBugLines)
        lines.append(QString::fromLatin1(line));
    bugs->setPlainText(lines.join(QLatin1Char('\n')));
    QFont bugsFont = font();
    bugsFont.setPixelSize(11);
    bugsFont.setBold(true);
    bugs->setFont(bugsFont);
    // A text edit paints its background with the Base colour, so giving it the dialog's Window
    // colour makes the box blend in with its surroundings.
    QPalette windowColoured = bugs->palette();
    windowColoured.setColor(QPalette::Base, palette().color(QPalette::Window));
    bugs->setPalette(windowColoured);
    labelControl(bugsLabel, bugs);
    grid->addWidget(bugsLabel, row, 0);
    grid->addWidget(bugs, row, 1);
    // The bug list takes the spare height and the value column the spare width, so the other rows
    // and the captions stay compact.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setGeometry(225, 204, 75, 25);
    // As the default button, Done is what Enter presses.
    done->setDefault(true);
    // Escape already rejects a dialog; both end with the OK result here.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

// QDialog also calls reject() when a visible dialog receives a close event, so that route ends
// with the Accepted result too.
void TaboutWindow::reject() {
    accept();
}

} // namespace pw::ui
