#include "ui/SaveQuestion.h"

#include <QMessageBox>

namespace pw::ui {
namespace {

std::function<SaveAnswer(const QString&)> g_answerer;

} // namespace

SaveAnswer askSaveChanges(QWidget* parent, const QString& file) {
    const QString question = QStringLiteral("Save changes to %1?").arg(file);
    if (g_answerer)
        return g_answerer(question);
    auto button = QMessageBox::question(
        parent, QStringLiteral("Protowright"), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (button == QMessageBox::Save)
        return SaveAnswer::Save;
    return button == QMessageBox::Discard ? SaveAnswer::Discard : SaveAnswer::Cancel;
}

void setSaveAnswerer(std::function<SaveAnswer(const QString& question)> answerer) {
    g_answerer = std::move(answerer);
}

} // namespace pw::ui
