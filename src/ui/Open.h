#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace pw {
struct ListedItem;
}

namespace pw::ui {

class Program;
struct ProgramWindows;

// Lists the prototype files of a directory, each named from its own type's
// message file, and opens the one chosen. The listing is kept between
// showings until something asks for a new one (listAgain).
class TopenWindow : public QDialog {
    Q_OBJECT
  public:
    TopenWindow(Program& program, ProgramWindows& windows, QWidget* parent = nullptr);

    // Requests nothing by itself: when listAgain is 1, empties the list, shows
    // the progress bar and label instead of the buttons and starts the timer.
    void _readList();
    // The next showing, directory change or refresh lists the folder again.
    void requestListing() { listAgain = 1; }
    // The listing, at the timer's first tick; always ends in the normal state.
    void TimerTimer();
    void _refreshList();
    void dirFieldExit();
    void browseButtonClick();
    // The user picked a kind of prototype: the directory becomes that kind's
    // folder beside the one shown (proto/critters beside proto/items), or
    // below it, and is listed when it changed.
    void kindListChange(int index);
    // Reads the selected entry's file into the item image, after asking about
    // unsaved changes of the item shown. Throws when no entry is selected;
    // after a failed read the image holds no item.
    void openButtonClick();
    // Stores the directory as "Default Open Directory".
    void _writeRegistry();

    // The directory field's text, which is the folder listed and opened from.
    // Setting it lists nothing by itself.
    QString directory() const;
    void setDirectory(const QString& folder);
    // Whether the next showing, directory change or refresh lists again.
    bool listingRequested() const { return listAgain == 1; }

    // Every close (Open, Cancel, Escape, the close box) stores the directory;
    // the window closes even when that fails.
    void done(int result) override;

    // The items last opened, newest first, as the recent list offers them.
    void fillRecentList();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program& m_program;
    ProgramWindows& m_windows;
    QLineEdit* dirField;
    QToolButton* browseButton;
    QComboBox* kindList; // the kind of the folder shown; nothing for another folder
    QListWidget* itemList;
    QLabel* loadingLabel;
    QPushButton* cancelButton;
    QPushButton* refreshButton;
    QPushButton* openButton;
    QProgressBar* progBar;
    QTimer* Timer;
    int listAgain = 0; // 1: the next show, directory change or request lists again

    bool m_readTried = false; // the last Open got as far as reading a file
    QLineEdit* filterField;
    QLabel* filterLabel;
    QComboBox* recentList; // the items last opened
    bool m_geometryRestored = false;
    QLabel* missingLabel;      // says so when the folder does not exist
    QString m_listedDirectory; // the directory field's text the list was made from
    // One listed entry; `path` is set only when listing through an archive or
    // the layers, `gamePath` only through the layers.
    struct ShownEntry {
        QString text;
        QString path;
        bool archived = false;
        QString toolTip; // empty: the one of a merged archive listing
        QString gamePath;
        bool unlisted = false; // the folder's items.lst does not name it
    };
    // The game never loads an item file its folder's list leaves out; without
    // a list nothing is marked.
    using ListedNames = std::optional<std::set<std::string>>;
    // The window's entry of a listed item of `folder` (the directory field's);
    // `withPath`: opened from its own path, not from the directory field.
    ShownEntry shownEntry(const ListedItem& item, const std::string& folder, bool withPath,
                          const ListedNames& names) const;
    // Gives the entries of an archive's listing their paths and marks;
    // `listName` is the folder's list, which unlisted entries are missing from.
    void markSources(const std::vector<ShownEntry>& shown, const QString& listName);
    // Shows the kind of the folder the directory field names.
    void showFolderKind();
    void setListing(bool listing);
    // Keeps the entries that contain the filter's text, ignoring case.
    void applyFilter();
    // The selected entry, or the first one the filter leaves; nullptr for none.
    QListWidgetItem* chosenEntry() const;
    // Selects the entry of the item the main window shows and scrolls to it.
    void selectShownItem();
    // Up and Down in the filter move through the entries it leaves.
    void stepSelection(int step);
    // Opens the recent list's entry `index`.
    void openRecent(int index);
    // Places the controls for the window's size: the list takes what grows.
    void layOut();
};

} // namespace pw::ui
