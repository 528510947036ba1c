/*
 * Passes each setting on to the window whose control holds it and converts paths between the
 * program's and the interface's strings on the way, keeping no copy of its own.
 */
#include "ui/WindowSettings.h"

#include "ui/Codepage.h"
#include "ui/ProgramWindows.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pw::ui {

bool WindowSettings::fileNamesOnly() const {
    return m_windows.config.fileNamesOnly();
}

void WindowSettings::setFileNamesOnly(bool checked) {
    m_windows.config.setFileNamesOnly(checked);
}

std::string WindowSettings::directory(SettingRow row) const {
    // This row's control is in the open window; the configuration window has the others.
    if (row == SettingRow::OpenDirectory)
        return pathFromUi(m_windows.open.directory());
    return pathFromUi(m_windows.config.directory(row));
}

void WindowSettings::setDirectory(SettingRow row, const std::string& text) {
    if (row == SettingRow::OpenDirectory)
        m_windows.open.setDirectory(pathToUi(text));
    else
        m_windows.config.setDirectory(row, pathToUi(text));
}

} // namespace pw::ui
