#include "settings/Registry.h"

#include "common/Error.h"

#ifdef _WIN32
#include "settings/WindowsRegistry.h"

#include <cstdlib>
#else
#include "settings/HiveFileRegistry.h"
#endif

namespace pw {

std::string failedToSetDataText(const std::string& name) {
    return formatMessage("Failed to set data for '%s'", name);
}

std::string invalidDataTypeText(const std::string& name) {
    return formatMessage("Invalid data type for '%s'", name);
}

std::unique_ptr<Registry> makeUserRegistry() {
#ifdef _WIN32
    // Another key below HKEY_CURRENT_USER, as XDG_CONFIG_HOME moves the hive
    // file elsewhere: tests keep apart from the user's settings and each other.
    if (const char* key = std::getenv("PROTOWRIGHT_SETTINGS_KEY"); key && *key)
        return std::make_unique<WindowsRegistry>(key);
    return std::make_unique<WindowsRegistry>();
#else
    return std::make_unique<HiveFileRegistry>(defaultHivePath());
#endif
}

} // namespace pw
