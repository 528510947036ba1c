#pragma once

namespace pw::ui {

// Builds the application and its four windows and runs until the main window closes.
int runProtowright(int argc, char** argv);

} // namespace pw::ui
