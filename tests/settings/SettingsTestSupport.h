#pragma once

#include "common/Error.h"
#include "settings/Registry.h"
#include "support/ErrorOf.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace settings_test {

// Sets an environment variable for one scope and puts the old value back.
class EnvGuard {
  public:
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

  private:
    std::string m_name;
    std::optional<std::string> m_old;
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
