/*
 * Runs the registry class against the real registry, with a second handle of the fixture's own as
 * the independent witness. Values are planted through that handle and read through the class, or
 * written by the class and fetched back as raw type and bytes. The last test puts a logging
 * wrapper between the settings store and the class, to see that each open is paired with a close
 * even when a read or a store throws.
 */
#include "settings/WindowsRegistry.h"

#include "common/FileIo.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTestSupport.h"
#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

using settings_test::LoggingRegistry;

namespace {

// A key of the test's own under HKEY_CURRENT_USER of the real registry (Wine's
// when run there), deleted with its values at the end.
class WindowsRegistryTest : public ::testing::Test {
  protected:
    // The process ID keeps test runs that overlap from sharing a key.
    const std::string subkey =
        "Software\\Quillmoor\\ProtowrightTest-" + std::to_string(GetCurrentProcessId());

    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(subkey).c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &m_raw,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        // The results are ignored, so it does not matter if the tree call has already removed the
        // key itself and the last call finds nothing.
        RegCloseKey(m_raw);
        RegDeleteTreeW(HKEY_CURRENT_USER, wide(subkey).c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(subkey).c_str());
    }

    // Borrows the path conversion, because the native string of a filesystem path on Windows is
    // UTF-16, as the W functions want it.
    static std::wstring wide(const std::string& utf8) { return pw::toFsPath(utf8).native(); }

    // Stores a value of any type, bytes as given, behind the program's back.
    void setRaw(const std::string& name, DWORD type, const std::string& bytes) {
        // The size is exactly that of `bytes`, with no terminator added, which lets a case store
        // an unterminated string or a REG_DWORD of two bytes.
        ASSERT_EQ(RegSetValueExW(m_raw, wide(name).c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }

    // The type and bytes of a stored value.
    std::pair<DWORD, std::string> raw(const std::string& name) {
        DWORD type = 0;
        DWORD size = 0;
        // The first query has no buffer and only yields the type and size; the second fills a
        // string of that size. Terminating zeros stay in the result, so callers compare them too.
        EXPECT_EQ(RegQueryValueExW(m_raw, wide(name).c_str(), nullptr, &type, nullptr, &size),
                  ERROR_SUCCESS);
        std::string bytes(size, '\0');
        RegQueryValueExW(m_raw, wide(name).c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(bytes.data()), &size);
        return {type, bytes};
    }

  private:
    HKEY m_raw = nullptr;
};

// UTF-16LE bytes of ASCII text, without a terminating zero.
std::string utf16(const std::string& ascii) {
    std::string bytes;
    // The braces make a string of two characters, the letter and then its zero high byte.
    for (char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

// The explicit length is needed: built from the literal alone, the string would end at the first
// zero and be empty.
const std::string kZero("\0\0", 2);
const std::string kMuellUtf16("M\0\xFC\0l\0l\0", 8); // "Müll"

} // namespace

TEST_F(WindowsRegistryTest, ReadsEachTypeAsTheStoreTakesIt) {
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
        std::optional<std::string> text;    // readString; none: the wrong type
        std::optional<std::uint32_t> dword; // readDword; none: the wrong type
    };
    // The dword bytes are little-endian: 07 01 00 00 is 0x07 + 0x01 * 256 = 0x107. A REG_DWORD of
    // two bytes counts as the wrong type, while a string without a terminator, or with no bytes at
    // all, is still a string.
    const Case cases[] = {
        {"dword", REG_DWORD, std::string("\x07\x01\0\0", 4), std::nullopt, 0x107},
        {"string", REG_SZ, utf16("C:\\games") + kZero, "C:\\games", std::nullopt},
        {"non-ASCII", REG_SZ, kMuellUtf16 + kZero, "M\xC3\xBCll", std::nullopt},
        {"no terminating zero", REG_SZ, utf16("abc"), "abc", std::nullopt},
        {"ends at its first zero", REG_SZ, utf16("ab") + kZero + utf16("cd") + kZero, "ab",
         std::nullopt},
        {"empty", REG_SZ, "", "", std::nullopt},
        {"not expanded", REG_EXPAND_SZ, utf16("%SystemRoot%\\t") + kZero, "%SystemRoot%\\t",
         std::nullopt},
        {"binary", REG_BINARY, "\x01\x02", std::nullopt, std::nullopt},
        {"short dword", REG_DWORD, "\x01\x02", std::nullopt, std::nullopt},
        {"qword", REG_QWORD, std::string(8, '\x01'), std::nullopt, std::nullopt},
        {"several strings", REG_MULTI_SZ, utf16("a") + kZero + kZero, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        setRaw(c.name, c.type, c.bytes);

    pw::WindowsRegistry registry(subkey);
    pw::OpenRegistryKey open(registry);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(registry.valueExists(c.name));
        const std::string wrongType = "Invalid data type for '" + std::string(c.name) + "'";
        // Starts as the expected result. A read that returns overwrites it, and one that throws
        // leaves it alone, so the comparison below holds for both kinds of case.
        std::string text = c.text ? *c.text : wrongType;
        EXPECT_EQ(errorOf([&] { text = registry.readString(c.name); }),
                  c.text ? "no error" : wrongType);
        EXPECT_EQ(text, c.text ? *c.text : wrongType);
        // Stays 0 when the read throws, which is what value_or(0) expects for a case without a
        // dword.
        std::uint32_t dword = 0;
        EXPECT_EQ(errorOf([&] { dword = registry.readDword(c.name); }),
                  c.dword ? "no error" : wrongType);
        EXPECT_EQ(dword, c.dword.value_or(0));
    }
    // Names are matched ignoring case; an absent value is the wrong type.
    EXPECT_TRUE(registry.valueExists("DWORD"));
    EXPECT_FALSE(registry.valueExists("absent"));
    EXPECT_EQ(errorOf([&] { registry.readString("absent"); }), "Invalid data type for 'absent'");
    EXPECT_EQ(errorOf([&] { registry.readDword("absent"); }), "Invalid data type for 'absent'");
}

TEST_F(WindowsRegistryTest, WritesDwordsAndTerminatedUtf16Strings) {
    // An older value of another type is already there, so the write has to replace the type as
    // well as the bytes.
    setRaw("stat.msg Directory", REG_EXPAND_SZ, utf16("%G%") + kZero);
    {
        // The block ends the scope of the open key before the values are fetched through the
        // fixture's handle.
        pw::WindowsRegistry registry(subkey);
        pw::OpenRegistryKey open(registry);
        registry.writeDword("Only List FileNames", 1);
        registry.writeString("stat.msg Directory", "M\xC3\xBCll");
        registry.writeString("empty", "");
    }
    EXPECT_EQ(raw("Only List FileNames"),
              std::make_pair(DWORD{REG_DWORD}, std::string("\1\0\0\0", 4)));
    EXPECT_EQ(raw("stat.msg Directory"), std::make_pair(DWORD{REG_SZ}, kMuellUtf16 + kZero));
    // Empty text is stored as its terminator, two zero bytes, and not as a value of size zero.
    EXPECT_EQ(raw("empty"), std::make_pair(DWORD{REG_SZ}, kZero));
}

// A key that cannot be created reads as empty and refuses every store.
TEST_F(WindowsRegistryTest, KeyThatCannotBeOpenedFailsStores) {
    // A registry key name may have at most 255 characters, so 300 make the creation fail. Opening
    // reports nothing; the failure shows in the calls that follow.
    pw::WindowsRegistry registry(subkey + "\\" + std::string(300, 'k'));
    pw::OpenRegistryKey open(registry);
    EXPECT_FALSE(registry.valueExists("n"));
    EXPECT_EQ(errorOf([&] { registry.writeDword("n", 1); }), "Failed to set data for 'n'");
    EXPECT_EQ(errorOf([&] { registry.writeString("s", "x"); }), "Failed to set data for 's'");
    EXPECT_EQ(errorOf([&] { registry.readString("s"); }), "Invalid data type for 's'");
}

// The settings store closes the key on every way out: after the reads, after
// a read of the wrong type and after a failed store.
TEST_F(WindowsRegistryTest, TheKeyIsClosedOnEveryPath) {
    setRaw("stat.msg Directory", REG_SZ, utf16("C:\\t") + kZero);
    pw::WindowsRegistry inner(subkey);
    // The store sees only the wrapper. `inner` is kept at hand to be asked directly whether its
    // key is still open.
    LoggingRegistry registry(inner);

    // Gives the same folder for every row and drops what it is told to show; the raw check at the
    // end of the test expects that folder.
    struct Controls : pw::SettingsControls {
        bool fileNamesOnly() const override { return false; }
        void setFileNamesOnly(bool) override {}
        std::string directory(pw::SettingRow) const override { return "C:\\d"; }
        void setDirectory(pw::SettingRow, const std::string&) override {}
    } controls;
    pw::TextFilePaths paths;

    pw::readSettings(registry, controls, paths, "C:\\cwd");
    EXPECT_EQ(paths.statMsgFile, "C:\\t\\stat.msg");
    EXPECT_EQ(registry.log, (std::vector<std::string>{"open", "close"}));
    // The value is in the registry, so false here comes from the closed key and not from a missing
    // value.
    EXPECT_FALSE(inner.valueExists("stat.msg Directory")) << "the key is still open";

    // A number under a name that is read as text makes readSettings throw while the key is open.
    setRaw("pro_item.msg Directory", REG_DWORD, std::string(4, '\0'));
    registry.log.clear();
    EXPECT_EQ(errorOf([&] { pw::readSettings(registry, controls, paths, "C:\\cwd"); }),
              "Invalid data type for 'pro_item.msg Directory'");
    EXPECT_EQ(registry.log, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(inner.valueExists("stat.msg Directory")) << "the key is still open";

    registry.log.clear();
    registry.failName = "pro_Crit.msg Directory";
    EXPECT_EQ(errorOf([&] { pw::writeSettings(registry, controls, paths, {}); }),
              "Failed to set data for 'pro_Crit.msg Directory'");
    EXPECT_EQ(registry.log.back(), "close");
    EXPECT_FALSE(inner.valueExists("stat.msg Directory")) << "the key is still open";
    // Stores made before the failing one are not rolled back: this value was a REG_DWORD above and
    // now holds the folder from the controls.
    EXPECT_EQ(raw("pro_item.msg Directory"), std::make_pair(DWORD{REG_SZ}, utf16("C:\\d") + kZero));
}
