#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace pw::ui {

// The folder-browse dialog. Tests set the next answer instead of showing it.
// Returns the chosen folder, or nothing when cancelled.
std::optional<QString> chooseFolder(QWidget* parent, const QString& label,
                                    const QString& initialFolder);

// Where the dialog opens for `folder`: the folder itself when it exists, else
// its nearest existing parent, else the working directory.
QString browseStartFolder(const QString& folder);

// Test hook: the next chooseFolder returns `answer` (nullopt: cancelled)
// without showing anything.
void setNextFolderAnswer(std::optional<QString> answer);

} // namespace pw::ui
