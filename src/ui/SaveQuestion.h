#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace pw::ui {

enum class SaveAnswer { Save, Discard, Cancel };

// Asks "Save changes to <file>?" with the buttons Save, Discard and Cancel;
// closing the box is Cancel.
SaveAnswer askSaveChanges(QWidget* parent, const QString& file);

// Asks askSaveChanges about `what`, runs `save` on Save (its failure
// travels on); true when the caller may go on: saved or discarded.
bool saveOrDiscard(QWidget* parent, const QString& what, const std::function<void()>& save);

// Test hook: `answerer` is asked instead of the box (nullptr restores the box).
void setSaveAnswerer(std::function<SaveAnswer(const QString& question)> answerer);

// Asks "<file> was changed on disk since it was opened. Overwrite it?" with
// the buttons Overwrite and Cancel; true for Overwrite, closing the box is Cancel.
bool askOverwriteChanged(QWidget* parent, const QString& file);

// Asks "<file> was deleted since it was opened. Save it again?" with the
// buttons Save and Cancel; true for Save, closing the box is Cancel.
bool askRecreateDeleted(QWidget* parent, const QString& file);

// Test hook for both questions above: `answerer` is asked instead of the box
// (nullptr restores the box).
void setOverwriteAnswerer(std::function<bool(const QString& question)> answerer);

} // namespace pw::ui
