#include "item/FolderListing.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "item/ItemImage.h"
#include "item/ListingOrder.h"

namespace pw {

std::vector<ListedItem> listFolder(const std::string& directory, const std::string& proItemMsgFile,
                                   const std::function<void(const std::string&)>& onError) {
    ItemListing listing(directory, proItemMsgFile);
    std::vector<ListedItem> items;
    std::vector<ItemListEntry> entries;
    for (const auto& fileName : itemFileNames(directory)) {
        const std::string path = joinPath(directory, fileName);
        std::string head;
        try {
            head = readFileHead(path, kListingHeadSize);
        } catch (const Error& e) {
            onError("Cannot open file \"" + path + "\". " + e.what());
            continue;
        }
        ListedItem item;
        item.fileName = fileName;
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(head[i]); };
        auto number = [&](std::size_t at) {
            return bytesToInt(byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
        };
        if (head.size() >= 4)
            item.itemId = number(0);
        if (head.size() >= kTextIdOffset + 4) {
            item.textId = number(kTextIdOffset);
            try {
                item.name = listing.nameOf(*item.textId);
            } catch (const Error& e) {
                throw Error("Cannot open file \"" + proItemMsgFile + "\". " + e.what());
            }
        }
        if (head.size() > static_cast<std::size_t>(kKindCodeOffset))
            item.kindCode = byte(kKindCodeOffset);
        // The entry holds the texts while they are sorted; the item gets its text back after.
        entries.push_back({fileName, item.name + " - " + fileName});
        items.push_back(std::move(item));
    }
    // Sorted as the window sorts its entries.
    std::vector<ListedItem> result;
    result.reserve(items.size());
    for (std::size_t i : listingOrder(entries)) {
        items[i].text = std::move(entries[i].text);
        result.push_back(std::move(items[i]));
    }
    return result;
}

} // namespace pw
