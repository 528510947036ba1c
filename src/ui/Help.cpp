/*
 * Shows the help text in a dialog of its own. showHelp is the way in: it looks for a help window
 * among the owner's direct children, builds one only when there is none, and brings it to the
 * front. The owner is thus both the parent that deletes the window and the place where it is found
 * again, so it must not be null.
 */
#include "ui/Help.h"

#include "ui/Look.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace pw::ui {

// The pieces are joined into one literal when compiled, so the blank at the end of a piece is what
// separates two words. The text is HTML, which is why a plain ">" is written "&gt;". Nothing ties
// the keys listed here to the shortcuts themselves: a key changed elsewhere has to be changed here
// by hand.
QString helpText() {
    return QStringLiteral(
        "<h3>Keys</h3>"
        "<table cellspacing='0' cellpadding='2'>"
        "<tr><td>Ctrl+O</td><td><b>Open...</b>: choose an item of the items folder</td></tr>"
        "<tr><td>Ctrl+S</td><td><b>Save</b> the item and its name</td></tr>"
        "<tr><td>Ctrl+N</td><td><b>New from this...</b>: the folder's next item, made from the "
        "shown one</td></tr>"
        "<tr><td>Ctrl+Q, Esc</td><td><b>Close</b> the program (it asks first when something "
        "is not saved)</td></tr>"
        "<tr><td>Ctrl+Z</td><td>Undo the last change of the item (Edit menu), wherever the "
        "focus is</td></tr>"
        "<tr><td>Ctrl+Shift+Z, Ctrl+Y</td><td>Redo it</td></tr>"
        "<tr><td>Ctrl+T</td><td>Tools &gt; Table...: the items of the open window's folder in a "
        "table, to sort, filter, compare and edit many at once</td></tr>"
        "<tr><td>F1</td><td>This help</td></tr>"
        "<tr><td>Up, Down</td><td>In a number with a name beside it (text ID, material, "
        "calibre, ...): the next or previous number</td></tr>"
        "<tr><td>Tab, Shift+Tab</td><td>The next or previous field</td></tr>"
        "<tr><td>Enter</td><td>Presses the focused button</td></tr>"
        "</table>"
        "<h3>Setting up a game</h3>"
        "<p>Press <b>Configuration...</b>, then on the Directories page <b>Game folder...</b>, "
        "and choose the folder the game is installed in (the one that holds "
        "<tt>master.dat</tt>) or a mod's <tt>data</tt> folder. The layers list is filled as "
        "the game loads its files: loose folders first, then the patches and archives. Press "
        "<b>Done</b> to keep it, then Ctrl+O lists the items of <tt>proto/items</tt>.</p>"
        "<h3>Where saves go</h3>"
        "<p><b>Save</b> writes the item file and the item's name and description in "
        "<tt>pro_item.msg</tt>. Nothing is ever written into an archive: an item or text that "
        "comes from one is saved as a loose file into the top loose folder, marked \"(saves "
        "go here)\" in Configuration, which the game reads first; the caption then names that "
        "folder. "
        "Each file is replaced only once its new content is complete.</p>"
        "<h3>The command line</h3>"
        "<p><tt>protowright FILE.pro</tt> opens an item at start-up. "
        "<tt>protowright-cli</tt> shows, dumps to JSON, loads, batch-edits, lists and checks "
        "item files without the windows, for scripts and version control: see "
        "<tt>protowright-cli --help</tt>, or <tt>man protowright-cli</tt> where the manual "
        "pages are installed.</p>");
}

ThelpWindow::ThelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Protowright Help"));
    applyLook(this);
    resize(560, 520);

    // A read-only view that scrolls, so the text may grow longer than the window.
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("helpText"));
    text->setHtml(helpText());
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Enter closes the help even while the focus is in the text.
    close->setDefault(true);
    // accept() hides the dialog and does not by itself delete it, so a later showHelp can find it
    // again with its size and scroll position.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    // The alignment keeps the button at its natural width at the right edge; without it the button
    // would stretch across the window.
    layout->addWidget(close, 0, Qt::AlignRight);
}

ThelpWindow* showHelp(QWidget* owner) {
    // Only direct children count, so a help window that belongs to a window nested below this
    // owner is not taken for its own.
    auto* help = owner->findChild<ThelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new ThelpWindow(owner);
    // show() returns at once, unlike exec(), so the caller gets the window back while it is still
    // open.
    help->show();
    // For a window already open, show() changes nothing; raising and activating it brings it out
    // from behind the others and gives it the keys.
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace pw::ui
