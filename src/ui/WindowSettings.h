#pragma once

#include "settings/SettingsStore.h"

namespace pw::ui {

struct ProgramWindows;

// The live settings are the controls of the open and configuration windows;
// this hands them to the settings store.
class WindowSettings : public SettingsControls {
  public:
    explicit WindowSettings(ProgramWindows& windows) : m_windows(windows) {}

    bool fileNamesOnly() const override;
    void setFileNamesOnly(bool checked) override;
    std::string directory(SettingRow row) const override;
    void setDirectory(SettingRow row, const std::string& text) override;

  private:
    ProgramWindows& m_windows;
};

} // namespace pw::ui
