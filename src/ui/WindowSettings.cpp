#include "ui/WindowSettings.h"

#include "ui/Codepage.h"
#include "ui/Config.h"
#include "ui/Open.h"
#include "ui/Program.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pw::ui {
namespace {

QLineEdit* fieldOf(const Program& program, SettingRow row) {
    if (row == SettingRow::OpenDirectory)
        return program.openWindow->dirField;
    return program.configWindow->dirField(row);
}

} // namespace

bool WindowSettings::fileNamesOnly() const {
    return m_program.configWindow->fileNamesOnly->isChecked();
}

void WindowSettings::setFileNamesOnly(bool checked) {
    m_program.configWindow->fileNamesOnly->setChecked(checked);
}

std::string WindowSettings::directory(SettingRow row) const {
    return pathFromUi(fieldOf(m_program, row)->text());
}

void WindowSettings::setDirectory(SettingRow row, const std::string& text) {
    fieldOf(m_program, row)->setText(pathToUi(text));
}

} // namespace pw::ui
