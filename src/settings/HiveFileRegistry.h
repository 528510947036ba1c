#pragma once

#include "settings/HiveFile.h"
#include "settings/Registry.h"

#include <optional>
#include <string>

namespace pw {

// The settings key kept in a per-user hive file in the text form of a
// registry export, for systems without a registry. Every store rewrites the
// file whole through a temporary file, creating its folder when needed.
// A file that cannot be read or parsed counts as a key that cannot be opened:
// every value is absent, every store fails, and the file is never overwritten.
class HiveFileRegistry : public Registry {
  public:
    explicit HiveFileRegistry(std::string path);

    void openKey() override;
    void closeKey() override;
    bool valueExists(const std::string& name) override;
    std::uint32_t readDword(const std::string& name) override;
    std::string readString(const std::string& name) override;
    void writeDword(const std::string& name, std::uint32_t value) override;
    void writeString(const std::string& name, const std::string& value) override;

  private:
    void store(const std::string& name, const HiveFile& changed);

    std::string m_path;
    std::optional<HiveFile> m_file; // empty while closed or when the file is unusable
};

// The key's section name in the hive file.
extern const char* const kHiveKeyName;

// $XDG_CONFIG_HOME/Quillmoor/Protowright.reg, with ~/.config when
// XDG_CONFIG_HOME is unset or empty.
std::string defaultHivePath();

} // namespace pw
