#include "item/FolderListing.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldCodec.h"
#include "item/ItemListing.h"
#include "item/LayeredListing.h"
#include "item/ListingOrder.h"
#include "item/MergedListing.h"
#include "item/RecordType.h"

#include <map>
#include <memory>

namespace pw {

namespace {

// An entry's text, name and file name, as the room made for a listing counts it.
constexpr std::size_t kTypicalEntryBytes = 48;

ListedItem fileAt(std::string fileName, std::string path) {
    ListedItem item;
    item.fileName = std::move(fileName);
    item.path = std::move(path);
    return item;
}

// Builds the listing one file at a time and sorts it as the window does.
class Listing {
  public:
    explicit Listing(const ListingOptions& options) : m_options(options) {}

    // Adds the item whose first bytes are `head` (none read in the mode of
    // file names alone).
    void add(ListedItem&& item, std::string_view head) {
        if (!m_options.fileNamesOnly)
            readHead(item, head);
        if (!m_options.fileNamesOnly) {
            // The key of the entry text the window shows, "name - file".
            m_keys.addCodePage(item.name);
            m_keys.addCodePage(" - ");
        }
        m_keys.addFileName(item.fileName);
        m_keys.endEntry();
        m_items.push_back(std::move(item));
        progressed();
    }

    // Leaves out a file that cannot be read; returns whether the listing goes on.
    bool failed(const std::string& path, const Error& error) {
        const bool goOn = !m_options.onError || m_options.onError(path, error);
        progressed();
        return goOn;
    }

    // How many files there are, when known before: the listing is made room for once.
    void expect(std::size_t files) {
        m_files = files;
        m_items.reserve(files);
        m_keys.reserve(files, files * kTypicalEntryBytes);
    }

    // Sorted as the window sorts its entries.
    std::vector<ListedItem> sorted() {
        for (ListedItem& item : m_items) {
            if (m_options.fileNamesOnly) {
                item.text = item.fileName;
            } else {
                item.text.reserve(item.name.size() + 3 + item.fileName.size());
                item.text.append(item.name).append(" - ").append(item.fileName);
            }
        }
        // In place, cycle by cycle: a listing of many items is not held twice.
        std::vector<std::size_t> order = m_keys.order();
        for (std::size_t start = 0; start < order.size(); ++start) {
            if (order[start] == start)
                continue;
            ListedItem held = std::move(m_items[start]);
            std::size_t at = start;
            while (order[at] != start) {
                const std::size_t from = order[at];
                m_items[at] = std::move(m_items[from]);
                order[at] = at;
                at = from;
            }
            m_items[at] = std::move(held);
            order[at] = at;
        }
        return std::move(m_items);
    }

  private:
    void readHead(ListedItem& item, std::string_view head) {
        if (!head.empty())
            item.typeCode = static_cast<unsigned char>(head[0]);
        const RecordType* type = findRecordType(head);
        if (!type)
            return;
        const RecordType& record = *type;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(head.data());
        const FieldSpec& id = fieldSpec(record.idField);
        if (head.size() >= static_cast<std::size_t>(id.offset + id.width()))
            item.itemId = static_cast<std::int32_t>(decodeField(id, bytes));
        item.textId = record.textId(head);
        if (item.textId)
            if (ItemListing* names = namesOf(record)) {
                try {
                    item.name = names->nameOf(*item.textId);
                } catch (const Error& e) {
                    throw Error("Cannot open file \"" + messageFileOf(record) + "\". " + e.what());
                }
            }
        if (record.hasKinds() &&
            head.size() >= static_cast<std::size_t>(record.selectorOffset + record.selectorWidth))
            item.kindCode = record.selector(head);
    }

    // The message file that names records of a type; empty for none.
    std::string messageFileOf(const RecordType& record) const {
        if (&record == &kItemRecord)
            return m_options.proItemMsgFile.value_or(std::string());
        const auto found = m_options.otherMessageFiles.find(record.typeCode);
        return found == m_options.otherMessageFiles.end() ? std::string() : found->second;
    }

    // The names of a type's records, read at the first; nullptr without a message file.
    ItemListing* namesOf(const RecordType& record) {
        auto found = m_names.find(record.typeCode);
        if (found == m_names.end()) {
            const bool named = &record == &kItemRecord
                                   ? m_options.proItemMsgFile.has_value()
                                   : m_options.otherMessageFiles.contains(record.typeCode);
            if (!named)
                return nullptr;
            const std::string file = messageFileOf(record);
            found =
                m_names.emplace(record.typeCode, std::make_unique<ItemListing>(std::string(), file))
                    .first;
        }
        return found->second.get();
    }

    void progressed() {
        ++m_done;
        if (m_options.onProgress)
            m_options.onProgress(m_done, std::max(m_files, m_done));
    }

    const ListingOptions& m_options;
    std::map<int, std::unique_ptr<ItemListing>> m_names; // by type code; only their names:
                                                         // the directory is not used
    std::vector<ListedItem> m_items;
    ListingKeys m_keys;
    std::size_t m_files = 0;
    std::size_t m_done = 0;
};

// Lists files whose paths and places are known already, reading each head
// unless file names alone are asked for.
std::vector<ListedItem> listFiles(std::vector<ListedItem>&& files, const ListingOptions& options) {
    Listing listing(options);
    listing.expect(files.size());
    std::string head;
    for (auto& file : files) {
        if (!options.fileNamesOnly) {
            try {
                head = readItemHead(file.path, kListingHeadSize);
            } catch (const Error& e) {
                if (!listing.failed(file.path, e))
                    break;
                continue;
            }
        }
        listing.add(std::move(file), head);
    }
    return listing.sorted();
}

} // namespace

std::vector<ListedItem> listFolder(const std::string& directory, const ListingOptions& options) {
    // An empty listing would not tell a missing folder from an empty one.
    requireFolder(directory);
    Listing listing(options);
    if (options.fileNamesOnly) {
        const auto names = itemFileNames(directory);
        listing.expect(names.size());
        for (const auto& name : names)
            listing.add(fileAt(name, {}), {});
        return listing.sorted();
    }
    // Counted first only where a bar shows how far the listing is.
    if (options.onProgress)
        listing.expect(countItemFiles(directory));
    readItemHeads(directory, kListingHeadSize,
                  [&](std::string&& fileName, std::string_view head, const Error* error) {
                      if (error)
                          return listing.failed(joinPath(directory, fileName), *error);
                      listing.add(fileAt(std::move(fileName), {}), head);
                      return true;
                  });
    return listing.sorted();
}

std::vector<ListedItem> listMergedFolder(const std::optional<std::string>& looseDirectory,
                                         const std::string& archivedDirectory,
                                         const ListingOptions& options) {
    std::vector<ListedItem> files;
    for (auto& file : mergedItemFiles(looseDirectory, archivedDirectory)) {
        files.push_back(fileAt(std::move(file.fileName), std::move(file.path)));
        files.back().archived = file.archived;
    }
    return listFiles(std::move(files), options);
}

std::vector<ListedItem> listLayeredFolder(const GameLayers& layers, const std::string& gameFolder,
                                          const ListingOptions& options) {
    auto layered = layeredItemFiles(layers, gameFolder);
    if (!layered)
        throw Error("Cannot open folder \"" + gameFolder + "\". No layer of the game holds it");
    return listLayeredFiles(std::move(*layered), options);
}

std::vector<ListedItem> listLayeredFiles(std::vector<LayeredItemFile>&& layered,
                                         const ListingOptions& options) {
    std::vector<ListedItem> files;
    for (auto& file : layered) {
        files.push_back(fileAt(std::move(file.file.fileName), std::move(file.file.path)));
        files.back().archived = file.file.archived;
        files.back().layer = file.layer;
        files.back().hidden = std::move(file.hidden);
    }
    return listFiles(std::move(files), options);
}

} // namespace pw
