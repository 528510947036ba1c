/*
 * Hands back one prepared answer or runs the folder dialog, after finding an existing folder for
 * it to open in.
 */
#include "ui/FolderChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace pw::ui {
namespace {

// A separate flag, because an answer of nullopt is itself valid and means cancelled.
bool g_hasNextAnswer = false;
std::optional<QString> g_nextAnswer;

} // namespace

QString browseStartFolder(const QString& folder) {
    QString candidate = folder;
    // Climbs one parent per round: /games/a/b with only /games on disk takes two steps up.
    while (!candidate.isEmpty()) {
        QFileInfo info(candidate);
        if (info.isDir())
            return info.absoluteFilePath();
        QString parent = info.dir().path();
        // A root is its own parent, so going on would loop forever.
        if (parent == candidate || parent == QStringLiteral("."))
            break;
        candidate = parent;
    }
    return QDir::currentPath();
}

void setNextFolderAnswer(std::optional<QString> answer) {
    g_hasNextAnswer = true;
    g_nextAnswer = std::move(answer);
}

std::optional<QString> chooseFolder(QWidget* parent, const QString& label,
                                    const QString& initialFolder) {
    if (g_hasNextAnswer) {
        g_hasNextAnswer = false;
        return std::exchange(g_nextAnswer, std::nullopt);
    }
    QString chosen =
        QFileDialog::getExistingDirectory(parent, label, browseStartFolder(initialFolder));
    if (chosen.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(chosen);
}

} // namespace pw::ui
