#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pw::ui {

// Tells that the game's text files were not found (`message` says where the
// editor looked and why it failed) and offers "Choose the game folder..." and
// "Later"; true for the first, closing the box is Later.
bool askChooseGameFolder(QWidget* parent, const QString& message);

// Test hook: `answerer` is asked instead of the box (nullptr restores the box).
void setChooseGameFolderAnswerer(std::function<bool(const QString& message)> answerer);

} // namespace pw::ui
