/*
 * Turns the item files of one folder, or of a game folder spread over layers, into the sorted
 * entries of the open window. Both entry points read just the head of each file and pass it to one
 * Listing, which decodes the numbers, looks up the name and records a sort key. When every file is
 * in, sorted() puts the items in key order and composes their texts. An unreadable item is
 * reported and skipped, while an unreadable message file ends the listing.
 */
#include "item/FolderListing.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemImage.h"
#include "item/ItemListing.h"
#include "item/LayeredListing.h"
#include "item/ListingOrder.h"

namespace pw {

namespace {

// Builds the listing one file at a time and sorts it as the window does.
class Listing {
  public:
    Listing(const std::optional<std::string>& proItemMsgFile,
            const std::function<void(const std::string&)>& onError)
        : m_names(std::string(), proItemMsgFile.value_or(std::string())), m_msgFile(proItemMsgFile),
          m_onError(onError) {}

    // Appends one item and one key entry together, so that position i means the same file in
    // m_items and m_keys; a failing file returns before either grows.
    void add(std::string&& fileName, const std::string& path, std::string_view head,
             const Error* error) {
        if (error) {
            m_onError("Cannot open file \"" + path + "\". " + error->what());
            return;
        }
        ListedItem item;
        item.fileName = std::move(fileName);
        // Without the cast a byte of 200 could come out as -56 where char is signed.
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(head[i]); };
        auto number = [&](std::size_t at) {
            return bytesToInt(byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
        };
        if (head.size() >= 4)
            item.itemId = number(0);
        if (head.size() >= kTextIdOffset + 4) {
            item.textId = number(kTextIdOffset);
            // Without a message file the name stays empty and the entry text starts with " - ".
            if (m_msgFile) {
                try {
                    item.name = m_names.nameOf(*item.textId);
                } catch (const Error& e) {
                    throw Error("Cannot open file \"" + *m_msgFile + "\". " + e.what());
                }
            }
        }
        // One byte at offset 35 needs a head of at least 36 bytes; a shorter one leaves the code
        // at -1.
        if (head.size() > static_cast<std::size_t>(kKindCodeOffset))
            item.kindCode = byte(kKindCodeOffset);
        // The key of the entry text the window shows, "name - file".
        m_keys.addCodePage(item.name);
        // The key parts must follow the order in which sorted() joins the text, or entries would
        // sort by something other than what they show.
        m_keys.addCodePage(" - ");
        m_keys.addFileName(item.fileName);
        m_keys.endEntry();
        m_items.push_back(std::move(item));
    }

    // Sorted as the window sorts its entries.
    std::vector<ListedItem> sorted() {
        // Moves the items out of m_items, so it can give the listing once only.
        std::vector<ListedItem> result;
        result.reserve(m_items.size());
        for (std::size_t i : m_keys.order()) {
            ListedItem& item = m_items[i];
            item.text.reserve(item.name.size() + 3 + item.fileName.size());
            item.text.append(item.name).append(" - ").append(item.fileName);
            result.push_back(std::move(item));
        }
        return result;
    }

  private:
    ItemListing m_names; // only its names: the directory is not used
    // Refers to the caller's argument, as m_onError does; both must outlive the Listing.
    const std::optional<std::string>& m_msgFile;
    const std::function<void(const std::string&)>& m_onError;
    std::vector<ListedItem> m_items;
    ListingKeys m_keys;
};

} // namespace

std::vector<ListedItem> listFolder(const std::string& directory,
                                   const std::optional<std::string>& proItemMsgFile,
                                   const std::function<void(const std::string&)>& onError) {
    // An empty listing would not tell a missing folder from an empty one.
    requireFolder(directory);
    Listing listing(proItemMsgFile, onError);
    readItemHeads(directory, kListingHeadSize,
                  [&](std::string&& fileName, std::string_view head, const Error* error) {
                      // add() uses the path in its error message alone, so it is joined only for a
                      // file that failed.
                      const std::string path =
                          error ? joinPath(directory, fileName) : std::string();
                      listing.add(std::move(fileName), path, head, error);
                  });
    return listing.sorted();
}

std::vector<ListedItem> listLayeredFolder(const GameLayers& layers, const std::string& gameFolder,
                                          const std::optional<std::string>& proItemMsgFile,
                                          const std::function<void(const std::string&)>& onError) {
    auto files = layeredItemFiles(layers, gameFolder);
    if (!files)
        throw Error("Cannot open folder \"" + gameFolder + "\". No layer of the game holds it");
    Listing listing(proItemMsgFile, onError);
    for (auto& layered : *files) {
        MergedItemFile& file = layered.file;
        std::string head;
        // The try covers the read alone: an Error that add() throws about the message file must
        // not be taken for this item's.
        try {
            head = readItemHead(file.path, kListingHeadSize);
        } catch (const Error& e) {
            listing.add(std::move(file.fileName), file.path, {}, &e);
            continue;
        }
        listing.add(std::move(file.fileName), file.path, head, nullptr);
    }
    return listing.sorted();
}

} // namespace pw
