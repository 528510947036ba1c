// Item files of arbitrary bytes and length, loaded into an image that may
// still hold another item (the editor keeps one image for its whole run) and
// stored again. A load that succeeds and its store give the file back byte for
// byte; after a failing load a store may refuse, but whatever it does the file
// keeps every byte it had. When the item type is changed before the store, as
// the main window does, the file holds the image's header and block, nothing
// of the old file moves to another offset, and it loads again.
#include "FuzzSupport.h"

#include "common/Error.h"
#include "item/ItemImage.h"

#include <cstdint>
#include <string>

namespace {

const std::size_t kFileLength[] = {129, 65, 125, 122, 81};

// A complete item of kind code `code` that a load before the fuzzed one leaves in the image.
std::string previousItem(int code) {
    std::string bytes(code < 5 ? kFileLength[code] : 90, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i * 13));
    bytes[pw::kKindCodeOffset] = static_cast<char>(code);
    return bytes;
}

std::string bytesOf(std::span<const std::uint8_t> area) {
    return {reinterpret_cast<const char*>(area.data()), area.size()};
}

template <typename F> bool succeeds(F&& action) {
    try {
        action();
        return true;
    } catch (const pw::Error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks what the image held before (an item of kind code
    // 0-7, or nothing), the second the item type chosen after the load (kind
    // code 0-6, or none).
    const int previous = data[0] % 9;
    const int typeChange = data[1] % 8;
    const std::string file(reinterpret_cast<const char*>(data + 2), size - 2);

    pw::ItemImage image;
    if (previous < 8) {
        image.loadItem(fuzz::putFile("prev.pro", previousItem(previous)));
        fuzz::check(image.itemKind == pw::kindTextOf(previous), "previous item not loaded");
    }

    const std::string path = fuzz::putFile("00000001.pro", file);
    const bool loaded = succeeds([&] { image.loadItem(path); });
    fuzz::check(image.itemFile == path, "itemFile is not the path loaded");
    if (loaded) {
        fuzz::check(file.size() >= 57, "a load succeeded without a whole header");
        fuzz::check(image.itemKind ==
                        pw::kindTextOf(static_cast<std::uint8_t>(file[pw::kKindCodeOffset])),
                    "itemKind is not the file's kind");
    } else {
        fuzz::check(image.itemKind.empty(), "a failed load left a kind");
    }

    if (typeChange < 7) {
        image.putByte(pw::Area::Header, pw::kKindCodeOffset, static_cast<std::uint8_t>(typeChange));
        if (typeChange < 5)
            image.itemKind = pw::kindTextOf(typeChange);
    }

    const bool stored = succeeds([&] { image.storeItem(); });
    const std::string after = fuzz::getFile(path);
    // While byte 35 holds the kind read, the file keeps the layout it was read
    // with: unchanged, as nothing else was edited.
    const bool readLayout =
        typeChange == 7 ||
        (file.size() >= 57 && typeChange == static_cast<std::uint8_t>(file[pw::kKindCodeOffset]));
    if (readLayout || !stored) {
        fuzz::check(!loaded || stored, "the store after a good load failed");
        fuzz::check(after == file, "load and store changed the file");
        return 0;
    }

    // Another kind code: the header and the block of the kind in use, nothing behind.
    const std::string written =
        bytesOf(image.area(pw::Area::Header)) + bytesOf(image.blockOfItemKind());
    fuzz::check(after == written, "the file is not the image");
    pw::ItemImage reread;
    fuzz::check(succeeds([&] { reread.loadItem(path); }), "a stored item does not load");
    return 0;
}
