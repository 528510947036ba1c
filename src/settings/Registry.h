#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pw {

// The per-user key that holds the settings, and the operations the settings
// store needs of it. Value names are matched ignoring ASCII case, as the
// Windows registry does.
class Registry {
  public:
    virtual ~Registry() = default;

    // Opens the key, creating it when missing. Never throws: a key that cannot
    // be opened shows later as absent values and failing stores.
    virtual void openKey() = 0;
    virtual void closeKey() = 0;

    virtual bool valueExists(const std::string& name) = 0;
    // Throws Error("Invalid data type for '<name>'") when the value is not a
    // DWORD (or is absent).
    virtual std::uint32_t readDword(const std::string& name) = 0;
    // A REG_SZ or REG_EXPAND_SZ value as it stands, nothing expanded, as UTF-8.
    // Throws Error("Invalid data type for '<name>'") for any other type.
    virtual std::string readString(const std::string& name) = 0;
    // Both throw Error("Failed to set data for '<name>'") when the value
    // cannot be stored; the key then keeps its former value.
    virtual void writeDword(const std::string& name, std::uint32_t value) = 0;
    virtual void writeString(const std::string& name, const std::string& value) = 0;
};

// Keeps a registry's key open for one scope, so that it is closed on every way
// out, a throw included.
class OpenRegistryKey {
  public:
    explicit OpenRegistryKey(Registry& registry) : m_registry(registry) { m_registry.openKey(); }
    ~OpenRegistryKey() { m_registry.closeKey(); }
    OpenRegistryKey(const OpenRegistryKey&) = delete;
    OpenRegistryKey& operator=(const OpenRegistryKey&) = delete;

  private:
    Registry& m_registry;
};

// The current user's settings key: the Windows registry on Windows (the key
// PROTOWRIGHT_SETTINGS_KEY names below HKEY_CURRENT_USER when it is set), the
// hive file at defaultHivePath() elsewhere.
std::unique_ptr<Registry> makeUserRegistry();

// The messages of a failed store and of a read of the wrong type.
std::string failedToSetDataText(const std::string& name);
std::string invalidDataTypeText(const std::string& name);

} // namespace pw
