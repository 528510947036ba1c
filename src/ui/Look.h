#pragma once

class QApplication;
class QWidget;

namespace pw::ui {

// Hints after 500 ms, shown for 60 s, the application's title, and lists
// that screen readers name by their labels.
void setUpApplication(QApplication& app);

// The common look of the four windows: background, silver fields, centred on
// the screen. Call it once the window has its fixed size.
void applyLook(QWidget* window);

} // namespace pw::ui
