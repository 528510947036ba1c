/*
 * Asks the user for a file, unless setNextFileAnswer has left an answer, which is then returned
 * without a dialog.
 */
#include "ui/FileChooser.h"

#include "ui/FolderChooser.h"

#include <QDir>
#include <QFileDialog>

#include <utility>

namespace pw::ui {
namespace {

// Kept apart from the answer because nullopt is itself an answer, the one a cancelled dialog
// gives.
bool g_hasNextAnswer = false;
std::optional<QString> g_nextAnswer;

} // namespace

void setNextFileAnswer(std::optional<QString> answer) {
    g_hasNextAnswer = true;
    g_nextAnswer = std::move(answer);
}

std::optional<QString> chooseFile(QWidget* parent, const QString& label,
                                  const QString& initialFolder, const QString& filter) {
    if (g_hasNextAnswer) {
        // An answer serves one call; the next shows the dialog again.
        g_hasNextAnswer = false;
        return std::exchange(g_nextAnswer, std::nullopt);
    }
    QString chosen =
        QFileDialog::getOpenFileName(parent, label, browseStartFolder(initialFolder), filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

} // namespace pw::ui
