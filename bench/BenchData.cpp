/*
 * Builds the benchmarks' input on the first call of benchData() and hands the same folder to later
 * calls. An item's bytes and its message lines are both computed from its number, and the two must
 * agree: the text id written into an item is the key of its name in the message file.
 */
#include "BenchData.h"

#include "common/FileIo.h"
#include "item/ItemImage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace pw::bench {
namespace {

constexpr int kItems = 10000;
// Kind codes with their file lengths: the five block kinds, misc and key.
constexpr struct {
    int code;
    std::size_t length;
} kKinds[] = {{0, 129}, {1, 65}, {2, 125}, {3, 122}, {4, 81}, {5, 69}, {6, 61}};

// Fills the whole length with a pattern, then writes the header fields over it, so the order
// matters. Index 2 gives a 125-byte item with id 3 and text id 300, the key of "Generated item
// number 3".
std::string itemBytes(int index) {
    const auto& kind = kKinds[index % std::size(kKinds)];
    std::string bytes(kind.length, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(index)) & 0x7F);
    std::uint32_t id = static_cast<std::uint32_t>(index + 1);
    std::uint32_t textId = id * 100;
    for (int b = 0; b < 4; ++b) {
        // Highest byte first: a text id of 300 is stored as 0, 0, 1, 44.
        bytes[static_cast<std::size_t>(b)] = static_cast<char>(id >> (24 - 8 * b));
        bytes[static_cast<std::size_t>(4 + b)] = static_cast<char>(textId >> (24 - 8 * b));
    }
    bytes[kKindCodeOffset] = static_cast<char>(kind.code);
    return bytes;
}

std::string messageFile() {
    std::string text;
    text.reserve(1 << 20);
    for (int i = 1; i <= kItems; ++i) {
        std::string id = std::to_string(i * 100);
        std::string desc = std::to_string(i * 100 + 1);
        text += "{" + id + "}{}{Generated item number " + std::to_string(i) + "}\r\n";
        text += "{" + desc + "}{}{A made-up description of item " + std::to_string(i) +
                ", long enough to give the file its size.}\r\n";
    }
    return text;
}

BenchData make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pw-bench-XXXXXX").string();
    BenchData data;
    // mkdtemp replaces the X's in the string itself, so it needs a modifiable one.
    data.root = ::mkdtemp(pattern.data());
    data.items = data.root + "/items";
    data.msgFile = data.root + "/pro_item.msg";
    std::filesystem::create_directory(data.items);
    for (int i = 0; i < kItems; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%08d.pro", i + 1);
        std::FILE* f = std::fopen((data.items + "/" + name).c_str(), "wb");
        std::string bytes = itemBytes(i);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    writeFileSafely(data.msgFile, messageFile());
    data.itemCount = kItems;
    return data;
}

} // namespace

const BenchData& benchData() {
    static const BenchData data = make();
    // Registered once data is built, so at exit the handler runs before data is destroyed and can
    // still read root.
    static const auto cleanup = [] {
        std::atexit([] { std::filesystem::remove_all(benchData().root); });
        return 0;
    }();
    (void)cleanup;
    return data;
}

} // namespace pw::bench
