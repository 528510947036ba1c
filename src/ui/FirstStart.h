#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace pw::ui {

class Program;
struct ProgramWindows;

// The start: the settings read into the windows, the text-file paths derived,
// and the lists and the line buffer filled from the text files. Throws at the
// first file that cannot be read, what was read before staying.
void readSettingsAndFill(Program& program, ProgramWindows& windows);

// After the text files could not be read at the start (`failure`): says
// where the editor looked, offers the game folder and, when one is chosen,
// stores it as Configuration's Done would. True when the items can be listed now.
bool leadToGameFolder(QWidget* parent, Program& program, ProgramWindows& windows,
                      const std::exception& failure);

// Tells that the game's text files were not found (`message` says where the
// editor looked and why it failed) and offers "Choose the game folder..." and
// "Later"; true for the first, closing the box is Later.
bool askChooseGameFolder(QWidget* parent, const QString& message);

// Test hook: `answerer` is asked instead of the box (nullptr restores the box).
void setChooseGameFolderAnswerer(std::function<bool(const QString& message)> answerer);

} // namespace pw::ui
