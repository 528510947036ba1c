#pragma once

#ifdef _WIN32

#include "settings/Registry.h"

namespace pw {

// The settings key in the Windows registry:
// HKEY_CURRENT_USER\Software\Quillmoor\Protowright.
class WindowsRegistry : public Registry {
  public:
    WindowsRegistry() = default;
    ~WindowsRegistry() override;
    WindowsRegistry(const WindowsRegistry&) = delete;
    WindowsRegistry& operator=(const WindowsRegistry&) = delete;

    void openKey() override;
    void closeKey() override;
    bool valueExists(const std::string& name) override;
    std::uint32_t readDword(const std::string& name) override;
    std::string readString(const std::string& name) override;
    void writeDword(const std::string& name, std::uint32_t value) override;
    void writeString(const std::string& name, const std::string& value) override;

  private:
    void* m_key = nullptr; // HKEY; null while closed or when the key could not be opened
};

} // namespace pw

#endif
