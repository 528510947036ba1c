#pragma once

#include "support/EnvGuard.h"

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#endif

// Points the user's settings, which the programs read through
// makeUserRegistry(), at this test's own for one scope: the hive file in
// `configDir` (XDG_CONFIG_HOME), and on Windows a registry key of its own,
// removed at the end, so that tests run side by side under one user.
class UserSettingsGuard {
  public:
    explicit UserSettingsGuard(const std::string& configDir)
        : m_config("XDG_CONFIG_HOME", configDir.c_str())
#ifdef _WIN32
          ,
          m_key(uniqueKey()), m_env("PROTOWRIGHT_SETTINGS_KEY", m_key.c_str())
#endif
    {
    }
#ifdef _WIN32
    ~UserSettingsGuard() {
        RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str());
    }
#endif
    UserSettingsGuard(const UserSettingsGuard&) = delete;
    UserSettingsGuard& operator=(const UserSettingsGuard&) = delete;

  private:
    EnvGuard m_config;
#ifdef _WIN32
    static std::string uniqueKey() {
        static std::atomic<int> count{0};
        return "Software\\Quillmoor\\ProtowrightTest-" + std::to_string(GetCurrentProcessId()) +
               "-" + std::to_string(count++);
    }
    std::string m_key;
    EnvGuard m_env;
#endif
};
