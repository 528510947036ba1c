#pragma once

#include "common/Error.h"
#include "settings/Registry.h"
#include "support/EnvGuard.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#ifdef _WIN32
#include "settings/WindowsRegistry.h"

#include <windows.h>
#endif

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace settings_test {

// The platform's user registry on a scratch key of its own: on Windows a key
// under HKEY_CURRENT_USER\Software\Quillmoor that is deleted at the end,
// elsewhere the hive file under a temporary XDG_CONFIG_HOME.
class ScratchRegistry {
  public:
#ifdef _WIN32
    ScratchRegistry()
        : m_subkey("Software\\Quillmoor\\ProtowrightTest-" + std::to_string(GetCurrentProcessId())),
          m_registry(std::make_unique<pw::WindowsRegistry>(m_subkey)) {}
    ~ScratchRegistry() {
        m_registry.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, pw::toFsPath(m_subkey).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, pw::toFsPath(m_subkey).c_str());
    }
    // Whether nothing has been stored: the key holds no value.
    bool holdsNothing() const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, pw::toFsPath(m_subkey).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return true;
        DWORD values = 0;
        RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        return values == 0;
    }
#else
    ScratchRegistry()
        : m_xdg("XDG_CONFIG_HOME", m_config.path().c_str()), m_registry(pw::makeUserRegistry()) {}
    // Whether nothing has been stored: not even the hive's folder was made.
    bool holdsNothing() const {
        return !std::filesystem::exists(m_config.file("Quillmoor"));
    }
#endif
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    pw::Registry& registry() {
        return *m_registry;
    }

  private:
#ifdef _WIN32
    std::string m_subkey;
#else
    TempDir m_config;
    EnvGuard m_xdg;
#endif
    std::unique_ptr<pw::Registry> m_registry;
};

// Passes every call on to a real registry and logs the key's opening and
// closing and every store; a store of `failName` fails as a real one would.
class LoggingRegistry : public pw::Registry {
  public:
    explicit LoggingRegistry(pw::Registry& inner) : m_inner(inner) {}

    std::vector<std::string> log;
    std::string failName;

    void openKey() override {
        log.push_back("open");
        m_inner.openKey();
    }
    void closeKey() override {
        log.push_back("close");
        m_inner.closeKey();
    }
    bool valueExists(const std::string& name) override { return m_inner.valueExists(name); }
    std::uint32_t readDword(const std::string& name) override { return m_inner.readDword(name); }
    std::string readString(const std::string& name) override { return m_inner.readString(name); }
    void writeDword(const std::string& name, std::uint32_t value) override {
        log.push_back("store " + name);
        if (name == failName)
            throw pw::Error(pw::failedToSetDataText(name));
        m_inner.writeDword(name, value);
    }
    void writeString(const std::string& name, const std::string& value) override {
        log.push_back("store " + name);
        if (name == failName)
            throw pw::Error(pw::failedToSetDataText(name));
        m_inner.writeString(name, value);
    }

  private:
    pw::Registry& m_inner;
};

} // namespace settings_test
