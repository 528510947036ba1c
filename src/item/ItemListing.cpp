#include "item/ItemListing.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemFile.h"
#include "item/RecordType.h"
#include "text/MessageIndex.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace pw {
namespace {

// Every entry of the pattern's directory whose name matches, in file system
// order. The directory is the one the pattern directory + separator + "*.pro"
// names, so an empty directory text lists the root, as the pattern would.
void forEachItemFile(const std::string& directory,
                     const std::function<void(std::string&&)>& visit) {
    // A folder inside a data archive lists the archive's names (VirtualFs.h).
    if (auto archived = archivedFolderEntries(directory)) {
        for (auto& entry : *archived)
            if (matchesItemPattern(entry.name))
                visit(std::move(entry.name));
        return;
    }
    FolderScan scan(directory);
    while (const std::string* name = scan.next())
        if (matchesItemPattern(*name))
            visit(std::string(*name));
}

} // namespace

std::string readItemHead(const std::string& path, std::size_t maxBytes) {
    // One inside an archive no larger than an item file may be is read whole:
    // a head alone would pass compressed data damaged further on, and list
    // the entry as a good item.
    if (!findArchive(path) || fileSize(path) > kMaxItemFileSize)
        return readFileHead(path, maxBytes);
    std::string bytes = readFile(path);
    bytes.resize(std::min(bytes.size(), maxBytes));
    return bytes;
}

bool matchesItemPattern(const std::string& name) {
    return endsWithIgnoringAsciiCase(name, ".pro");
}

std::vector<std::string> itemFileNames(const std::string& directory) {
    std::vector<std::string> names;
    forEachItemFile(directory, [&](std::string&& name) { names.push_back(std::move(name)); });
    return names;
}

std::size_t countItemFiles(const std::string& directory) {
    std::size_t count = 0;
    forEachItemFile(directory, [&](std::string&&) { ++count; });
    return count;
}

void readItemHeads(const std::string& directory, std::size_t maxBytes,
                   const ItemHeadVisitor& visit) {
    std::string head;
    if (auto archived = archivedFolderEntries(directory)) {
        for (auto& entry : *archived) {
            if (!matchesItemPattern(entry.name))
                continue;
            try {
                head = readItemHead(joinPath(directory, entry.name), maxBytes);
            } catch (const Error& e) {
                if (!visit(std::move(entry.name), {}, &e))
                    return;
                continue;
            }
            if (!visit(std::move(entry.name), head, nullptr))
                return;
        }
        return;
    }
    FolderScan scan(directory);
    while (const std::string* name = scan.next()) {
        if (!matchesItemPattern(*name))
            continue;
        try {
            scan.readHead(maxBytes, head);
        } catch (const Error& e) {
            if (!visit(std::string(*name), {}, &e))
                return;
            continue;
        }
        if (!visit(std::string(*name), head, nullptr))
            return;
    }
}

ItemListing::~ItemListing() = default;

ItemListing::ItemListing(std::string directory, std::string proItemMsgFile)
    : m_directory(std::move(directory)), m_proItemMsgFile(std::move(proItemMsgFile)) {}

std::string ItemListing::nameOf(std::int32_t textId) {
    if (!m_messages)
        m_messages = std::make_unique<MessageIndex>(readFile(resolveFileName(m_proItemMsgFile)));
    return std::string(m_messages->textOfNumber(textId));
}

ItemListEntry ItemListing::entry(const std::string& fileName, bool fileNamesOnly) {
    if (fileNamesOnly)
        return {fileName, fileName};
    const std::string head = readFileHead(joinPath(m_directory, fileName), kListingHeadSize);
    const auto textId = kItemRecord.textId(head);
    return {fileName, (textId ? nameOf(*textId) : std::string()) + " - " + fileName};
}

std::vector<ItemListEntry> listItemFiles(const std::string& directory,
                                         const std::string& proItemMsgFile, bool fileNamesOnly) {
    ItemListing listing(directory, proItemMsgFile);
    std::vector<ItemListEntry> entries;
    for (const auto& name : itemFileNames(directory))
        entries.push_back(listing.entry(name, fileNamesOnly));
    return entries;
}

} // namespace pw
