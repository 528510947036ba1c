/*
 * Keeps 32-bit numbers and strings as values of one registry key of the current user. openKey has
 * to succeed before a value can be reached: it leaves the handle in m_key, which the other methods
 * test first, and a failed open shows only as null there. Names and strings pass through wide on
 * the way in, and strings read come back through utf16ToUtf8. A read or write that fails throws
 * Error, while valueExists just answers false.
 */
#include "settings/WindowsRegistry.h"

#include "common/Error.h"
#include "settings/Utf16.h"

#include <utility>
#include <vector>

#include <windows.h>

namespace pw {
namespace {

// wchar_t has 16 bits on Windows, so each UTF-16 unit, surrogates included, becomes one wchar_t.
std::wstring wide(const std::string& text) {
    std::u16string units = utf8ToUtf16(text);
    return std::wstring(units.begin(), units.end());
}

HKEY keyOf(void* key) {
    return static_cast<HKEY>(key);
}

} // namespace

WindowsRegistry::WindowsRegistry(std::string subkey) : m_subkey(std::move(subkey)) {}

WindowsRegistry::~WindowsRegistry() {
    closeKey();
}

void WindowsRegistry::openKey() {
    // Releases the handle of an earlier call, which would leak otherwise, and leaves m_key null
    // should the open below fail.
    closeKey();
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, wide(m_subkey).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
        m_key = key;
}

void WindowsRegistry::closeKey() {
    if (m_key)
        RegCloseKey(keyOf(m_key));
    // Nulled so that a second close, such as the destructor's after an explicit one, does nothing.
    m_key = nullptr;
}

bool WindowsRegistry::valueExists(const std::string& name) {
    return m_key && RegQueryValueExW(keyOf(m_key), wide(name).c_str(), nullptr, nullptr, nullptr,
                                     nullptr) == ERROR_SUCCESS;
}

std::uint32_t WindowsRegistry::readDword(const std::string& name) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!m_key ||
        RegQueryValueExW(keyOf(m_key), wide(name).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        throw Error(invalidDataTypeText(name));
    return value;
}

std::string WindowsRegistry::readString(const std::string& name) {
    std::wstring wname = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this call reports only the type and the size in bytes, which sets the
    // buffer's length.
    if (!m_key ||
        RegQueryValueExW(keyOf(m_key), wname.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        throw Error(invalidDataTypeText(name));
    // Room for a terminating zero the stored data may lack.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(keyOf(m_key), wname.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        throw Error(invalidDataTypeText(name));
    // Taken as it stands up to the first zero: REG_EXPAND_SZ is not expanded.
    std::u16string units;
    // size now holds the bytes delivered: "ab" stored with its zero gives 6, so three units are in
    // range and the loop stops at the third.
    for (std::size_t i = 0; i < size / sizeof(wchar_t) && buffer[i] != L'\0'; ++i)
        units += static_cast<char16_t>(buffer[i]);
    return utf16ToUtf8(units);
}

void WindowsRegistry::writeDword(const std::string& name, std::uint32_t value) {
    DWORD data = value;
    if (!m_key ||
        RegSetValueExW(keyOf(m_key), wide(name).c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&data), sizeof data) != ERROR_SUCCESS)
        throw Error(failedToSetDataText(name));
}

void WindowsRegistry::writeString(const std::string& name, const std::string& value) {
    std::wstring data = wide(value);
    // The stored size counts the terminating zero.
    auto size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    if (!m_key ||
        RegSetValueExW(keyOf(m_key), wide(name).c_str(), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(data.c_str()), size) != ERROR_SUCCESS)
        throw Error(failedToSetDataText(name));
}

} // namespace pw
