/*
 * Asks one yes-or-no question in a modal box, unless an answerer kept in a file-wide variable is
 * set, which then answers each call until it is replaced or cleared.
 */
#include "ui/FirstStart.h"

#include <QMessageBox>
#include <QPushButton>

namespace pw::ui {
namespace {

std::function<bool(const QString&)> g_answerer;

} // namespace

bool askChooseGameFolder(QWidget* parent, const QString& message) {
    if (g_answerer)
        return g_answerer(message);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Protowright"), message,
                    QMessageBox::NoButton, parent);
    QPushButton* choose =
        box.addButton(QStringLiteral("Choose the game folder..."), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
    box.setDefaultButton(choose);
    box.exec();
    // Esc or closing the box counts as the RejectRole button, which is not `choose`.
    return box.clickedButton() == choose;
}

void setChooseGameFolderAnswerer(std::function<bool(const QString& message)> answerer) {
    g_answerer = std::move(answerer);
}

} // namespace pw::ui
