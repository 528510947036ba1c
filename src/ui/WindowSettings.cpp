#include "ui/WindowSettings.h"

#include "ui/Codepage.h"
#include "ui/Config.h"
#include "ui/Open.h"
#include "ui/Program.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pw::ui {

bool WindowSettings::fileNamesOnly() const {
    return m_program.configWindow->fileNamesOnly();
}

void WindowSettings::setFileNamesOnly(bool checked) {
    m_program.configWindow->setFileNamesOnly(checked);
}

std::string WindowSettings::directory(SettingRow row) const {
    if (row == SettingRow::OpenDirectory)
        return pathFromUi(m_program.openWindow->directory());
    return pathFromUi(m_program.configWindow->directory(row));
}

void WindowSettings::setDirectory(SettingRow row, const std::string& text) {
    if (row == SettingRow::OpenDirectory)
        m_program.openWindow->setDirectory(pathToUi(text));
    else
        m_program.configWindow->setDirectory(row, pathToUi(text));
}

} // namespace pw::ui
