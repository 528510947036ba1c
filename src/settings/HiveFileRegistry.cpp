/*
 * Serves settings values from a registry export file that is held in memory between openKey and
 * closeKey. openKey loads the file into m_file, reads look values up there, and a write changes a
 * copy, saves it and then makes it the new m_file. An empty m_file is the one sign that the key is
 * closed or unusable: lookups then find nothing, and writes throw before they touch the disk.
 */
#include "settings/HiveFileRegistry.h"

#include "common/Error.h"
#include "common/FileIo.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pw {

const char* const kHiveKeyName = "HKEY_CURRENT_USER\\Software\\Quillmoor\\Protowright";

HiveFileRegistry::HiveFileRegistry(std::string path) : m_path(std::move(path)) {}

// A missing file opens as an empty key, so that the first write can create it. A file that fails
// to read or parse leaves m_file empty, so that no write can replace it.
void HiveFileRegistry::openKey() {
    m_file.reset();
    std::error_code ec;
    auto status = std::filesystem::status(toFsPath(m_path), ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        m_file = HiveFile();
        return;
    }
    try {
        m_file = HiveFile::parse(readFile(m_path));
    } catch (const Error&) {
        // An unreadable file is a key that cannot be opened; the first store reports it.
    }
}

void HiveFileRegistry::closeKey() {
    m_file.reset();
}

bool HiveFileRegistry::valueExists(const std::string& name) {
    return m_file && m_file->find(kHiveKeyName, name).has_value();
}

std::uint32_t HiveFileRegistry::readDword(const std::string& name) {
    // A closed key and an absent value throw the same error as a wrong type, so callers that
    // accept absence test valueExists first.
    auto value = m_file ? m_file->find(kHiveKeyName, name) : std::nullopt;
    if (!value || value->type != HiveValue::Type::Dword)
        throw Error(invalidDataTypeText(name));
    return value->dword;
}

std::string HiveFileRegistry::readString(const std::string& name) {
    auto value = m_file ? m_file->find(kHiveKeyName, name) : std::nullopt;
    if (!value ||
        (value->type != HiveValue::Type::String && value->type != HiveValue::Type::ExpandString))
        throw Error(invalidDataTypeText(name));
    return value->text;
}

void HiveFileRegistry::writeDword(const std::string& name, std::uint32_t value) {
    if (!m_file)
        throw Error(failedToSetDataText(name));
    // The change is made on a copy, so a failed store leaves m_file with the former value.
    HiveFile changed = *m_file;
    changed.setDword(kHiveKeyName, name, value);
    store(name, changed);
}

void HiveFileRegistry::writeString(const std::string& name, const std::string& value) {
    if (!m_file)
        throw Error(failedToSetDataText(name));
    HiveFile changed = *m_file;
    changed.setString(kHiveKeyName, name, value);
    store(name, changed);
}

// Writes the changed file and takes it as the key's content only once it is on disk.
void HiveFileRegistry::store(const std::string& name, const HiveFile& changed) {
    try {
        // A bare file name has an empty parent path, and then there is no folder to create.
        auto folder = toFsPath(m_path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        writeFileSafely(m_path, changed.render());
    } catch (const Error&) {
        throw Error(failedToSetDataText(name));
    } catch (const std::filesystem::filesystem_error&) {
        throw Error(failedToSetDataText(name));
    }
    m_file = changed;
}

std::string defaultHivePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/Quillmoor/Protowright.reg";
}

} // namespace pw
