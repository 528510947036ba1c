#pragma once

#include "settings/Registry.h"

#include <string>

namespace pw {

// A key under HKEY_CURRENT_USER of the Windows registry, by default the
// settings key Software\Quillmoor\Protowright. Compiled on Windows only.
class WindowsRegistry : public Registry {
  public:
    // `subkey` is UTF-8, below HKEY_CURRENT_USER.
    explicit WindowsRegistry(std::string subkey = "Software\\Quillmoor\\Protowright");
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
    std::string m_subkey;
    void* m_key = nullptr; // HKEY; null while closed or when the key could not be opened
};

} // namespace pw
