// Hive files of arbitrary text. A file that parses is written back and parses
// again to the same values. Then one value is stored, as
// the settings store does: the written file must still parse, read the stored
// value back, and keep every other value as it was.
#include "FuzzSupport.h"

#include "common/AsciiText.h"
#include "settings/HiveFile.h"
#include "settings/HiveFileRegistry.h"
#include "settings/Utf16.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool storeDword = in.ConsumeBool();
    const std::uint32_t number = in.ConsumeIntegral<std::uint32_t>();
    // The program's value names are fixed texts on one line; anything else goes.
    std::string name = in.ConsumeRandomLengthString(40);
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    const std::string text = in.ConsumeRandomLengthString(80);
    const std::string content = in.ConsumeRemainingBytesAsString();

    auto file = pw::HiveFile::parse(content);
    if (!file)
        return 0;
    const auto values = file->entries();
    auto reread = pw::HiveFile::parse(file->render());
    fuzz::check(reread.has_value(), "a written file does not parse");
    fuzz::check(reread->entries() == values, "values changed through a rewrite");

    const pw::HiveFile before = *file;
    const std::string key = pw::kHiveKeyName;
    if (storeDword)
        file->setDword(key, name, number);
    else
        file->setString(key, name, text);
    auto stored = pw::HiveFile::parse(file->render());
    fuzz::check(stored.has_value(), "the file with a stored value does not parse");
    fuzz::check(stored->entries() == file->entries(), "a stored file reads back otherwise");

    auto value = stored->find(key, name);
    fuzz::check(value.has_value(), "the stored value is absent");
    if (storeDword) {
        fuzz::check(value->type == pw::HiveValue::Type::Dword && value->dword == number,
                    "the stored number reads back otherwise");
    } else {
        fuzz::check(value->type == pw::HiveValue::Type::String, "the stored text is no string");
        // Texts read back whole unless they hold a zero character or are not UTF-8.
        bool keepsWhole =
            text.find('\0') == std::string::npos && pw::utf16ToUtf8(pw::utf8ToUtf16(text)) == text;
        fuzz::check(!keepsWhole || value->text == text, "the stored text reads back otherwise");
    }

    for (const auto& other : values) {
        if (pw::equalIgnoringAsciiCase(other.key, key) &&
            pw::equalIgnoringAsciiCase(other.name, name))
            continue;
        fuzz::check(stored->find(other.key, other.name) == before.find(other.key, other.name),
                    "a store changed another value");
    }
    return 0;
}
