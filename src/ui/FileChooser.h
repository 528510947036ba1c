#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace pw::ui {

// The file-open dialog. Tests set the next answer instead of showing it.
// Returns the chosen file, or nothing when cancelled.
std::optional<QString> chooseFile(QWidget* parent, const QString& label,
                                  const QString& initialFolder, const QString& filter);

// Test hook: the next chooseFile returns `answer` (nullopt: cancelled)
// without showing anything.
void setNextFileAnswer(std::optional<QString> answer);

} // namespace pw::ui
