#pragma once

class QApplication;
class QWidget;

namespace pw::ui {

// Hints after 500 ms, shown for 60 s, and the application's title.
void setUpApplication(QApplication& app);

// The common look of the four windows: background, silver fields, centred on
// the screen. Call it once the window has its fixed size.
void applyLook(QWidget* window);

} // namespace pw::ui
