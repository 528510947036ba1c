#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one scope and puts the old value back, for
// tests of code that reads the environment (XDG_CONFIG_HOME, HOME). A null
// value removes the variable for the scope.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            set(name, value);
        else
            unset(name);
    }
    ~EnvGuard() {
        if (m_old)
            set(m_name.c_str(), m_old->c_str());
        else
            unset(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
#ifdef _WIN32
    // The C runtime's environment, which getenv reads; an empty value removes the name.
    static void set(const char* name, const char* value) {
        ::_putenv_s(name, value);
    }
    static void unset(const char* name) {
        ::_putenv_s(name, "");
    }
#else
    static void set(const char* name, const char* value) {
        ::setenv(name, value, 1);
    }
    static void unset(const char* name) {
        ::unsetenv(name);
    }
#endif

    std::string m_name;
    std::optional<std::string> m_old;
};
