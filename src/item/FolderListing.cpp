#include "item/FolderListing.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemImage.h"
#include "item/ListingOrder.h"

namespace pw {

std::vector<ListedItem> listFolder(const std::string& directory,
                                   const std::optional<std::string>& proItemMsgFile,
                                   const std::function<void(const std::string&)>& onError) {
    // An empty listing would not tell a missing folder from an empty one. The
    // separator makes an archive's own path its root, as the listing takes it.
    if (pathKind(directory + kPathSeparator) != PathKind::Folder)
        throw Error("Cannot open folder \"" + directory + "\". Invalid filename");
    ItemListing listing(directory, proItemMsgFile.value_or(std::string()));
    std::vector<ListedItem> items;
    ListingKeys keys;
    readItemHeads(directory, kListingHeadSize,
                  [&](std::string&& fileName, std::string_view head, const Error* error) {
                      if (error) {
                          onError("Cannot open file \"" + joinPath(directory, fileName) + "\". " +
                                  error->what());
                          return;
                      }
                      ListedItem item;
                      item.fileName = std::move(fileName);
                      auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(head[i]); };
                      auto number = [&](std::size_t at) {
                          return bytesToInt(byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
                      };
                      if (head.size() >= 4)
                          item.itemId = number(0);
                      if (head.size() >= kTextIdOffset + 4) {
                          item.textId = number(kTextIdOffset);
                          if (proItemMsgFile) {
                              try {
                                  item.name = listing.nameOf(*item.textId);
                              } catch (const Error& e) {
                                  throw Error("Cannot open file \"" + *proItemMsgFile + "\". " +
                                              e.what());
                              }
                          }
                      }
                      if (head.size() > static_cast<std::size_t>(kKindCodeOffset))
                          item.kindCode = byte(kKindCodeOffset);
                      // The key of the entry text the window shows, "name - file".
                      keys.addCodePage(item.name);
                      keys.addCodePage(" - ");
                      keys.addFileName(item.fileName);
                      keys.endEntry();
                      items.push_back(std::move(item));
                  });
    // Sorted as the window sorts its entries.
    std::vector<ListedItem> result;
    result.reserve(items.size());
    for (std::size_t i : keys.order()) {
        ListedItem& item = items[i];
        item.text.reserve(item.name.size() + 3 + item.fileName.size());
        item.text.append(item.name).append(" - ").append(item.fileName);
        result.push_back(std::move(item));
    }
    return result;
}

} // namespace pw
