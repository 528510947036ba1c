/*
 * Puts the questions around saving to the user in modal message boxes and turns the button pressed
 * into an answer the caller can act on. Before a box is built, the question text goes to a stored
 * answerer if one is set, and its answer is returned instead. askSaveChanges has three answers and
 * an answerer of its own, and saveOrDiscard builds on it. The two questions about a file changed
 * or deleted on disk share askToGoOn and the second answerer.
 */
#include "ui/SaveQuestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace pw::ui {
namespace {

// Both are empty from the start, and an empty function means the box is shown.
std::function<SaveAnswer(const QString&)> g_answerer;
std::function<bool(const QString&)> g_overwriteAnswerer;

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

namespace {

// A question with one button that goes on and Cancel, the default.
bool askToGoOn(QWidget* parent, const QString& question, const QString& goOn) {
    if (g_overwriteAnswerer)
        return g_overwriteAnswerer(question);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Protowright"), question,
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(goOn, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // Enter presses the default button, so going on takes a deliberate choice.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

bool saveOrDiscard(QWidget* parent, const QString& what, const std::function<void()>& save) {
    switch (askSaveChanges(parent, what)) {
    case SaveAnswer::Save:
        // If `save` throws, `return true` is not reached and the caller does not go on.
        save();
        return true;
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool askOverwriteChanged(QWidget* parent, const QString& file) {
    return askToGoOn(
        parent,
        QStringLiteral("%1 was changed on disk since it was opened. Overwrite it?").arg(file),
        QStringLiteral("Overwrite"));
}

bool askRecreateDeleted(QWidget* parent, const QString& file) {
    return askToGoOn(parent,
                     QStringLiteral("%1 was deleted since it was opened. Save it again?").arg(file),
                     QStringLiteral("Save"));
}

void setOverwriteAnswerer(std::function<bool(const QString& question)> answerer) {
    g_overwriteAnswerer = std::move(answerer);
}

} // namespace pw::ui
