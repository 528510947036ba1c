#pragma once

class QIcon;

namespace pw::ui {

// The program's icon, in every size it is drawn in.
QIcon programIcon();

// Builds the application and its four windows and runs until the main window closes.
// The command line: [FILE.pro], --help, --version; a wrong one exits with 2.
int runProtowright(int argc, char** argv);

} // namespace pw::ui
