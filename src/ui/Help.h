#pragma once

#include <QDialog>
#include <QString>

namespace pw::ui {

// A short help beside the windows: the keys, setting up a game, where saves
// go and the command line. It stays open while the user goes on working.
class ThelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ThelpWindow(QWidget* parent = nullptr);
};

// The help's text, as HTML. Captions of the program's buttons and fields are
// set in bold, as the user sees them.
QString helpText();

// Shows the help window of `owner`, made at the first call, and brings it to the front.
ThelpWindow* showHelp(QWidget* owner);

} // namespace pw::ui
