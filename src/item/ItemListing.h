#pragma once

#include "common/FileIo.h" // joinPath, for the names the listing gives

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

class Error;
class MessageIndex;

// The number of bytes the listing reads of each item file: the header but its
// last byte, enough for every number a listing shows.
constexpr std::size_t kListingHeadSize = 56;

// Whether a directory entry's name matches "*.pro" ignoring ASCII case, as the
// open window's pattern does on Windows: "00000001.PRO" and ".pro" match.
bool matchesItemPattern(const std::string& name);

// The names of the entries of `directory` that match "*.pro" (files, folders,
// hidden files: every kind of entry), in the order the file system returns
// them. A directory that does not exist or cannot be read gives no entries.
// A folder inside a data archive (VirtualFs.h) gives the archive's files and
// folders there, in the archive's order; a damaged archive throws its
// ArchiveError.
std::vector<std::string> itemFileNames(const std::string& directory);

// The first `maxBytes` of the item file at `path`, as readFileHead; an
// archived one is read whole (up to the item size limit) so that damaged
// data throws its ArchiveError rather than pass as an item.
std::string readItemHead(const std::string& path, std::size_t maxBytes);

// The counting pass over the same entries as itemFileNames.
std::size_t countItemFiles(const std::string& directory);

// The pass of itemFileNames that reads the first `maxBytes` of each match as
// well, at less cost per file than readFileHead of each joined path (see
// FolderScan), with the same bytes and errors. Inside an archive a match of
// at most kMaxItemFileSize bytes is read whole, so that it fails as readFile
// would where its data are damaged past the head. `visit` gets each match's
// name in the enumeration order with its bytes, or with the Error its read
// threw, and returns whether the pass goes on.
using ItemHeadVisitor =
    std::function<bool(std::string&& fileName, std::string_view head, const Error* error)>;
void readItemHeads(const std::string& directory, std::size_t maxBytes,
                   const ItemHeadVisitor& visit);

// One entry of the listing, as bytes: the file's name as the file system
// gives it, and the entry's text, either that name alone or the item's name
// (message-file bytes) + " - " + that name.
struct ItemListEntry {
    std::string fileName;
    std::string text;
};

// The filling pass of one listing of `directory`, one entry at a time. It
// reads `proItemMsgFile` (its name resolved ignoring case) once, at the first
// name it needs, and indexes it in one scan: the names are those getMsgText
// would return, at a fraction of a full scan per item.
class ItemListing {
  public:
    ItemListing(std::string directory, std::string proItemMsgFile);
    ~ItemListing();

    // The entry for the match `fileName`. With `fileNamesOnly` the text is the
    // name alone and no file is opened. Otherwise the first 56 bytes of the
    // file are read and the name is the message text of its text ID (bytes
    // 4-7, big-endian, in decimal); a file shorter than 8 bytes has no text
    // ID and gets an empty name. Throws Error with the I/O text when the item
    // file (a folder named like one, say) or the message file cannot be read.
    ItemListEntry entry(const std::string& fileName, bool fileNamesOnly);

    // The item's name for a text ID: the message text keyed by its decimal
    // form, empty when the message file has none.
    std::string nameOf(std::int32_t textId);

  private:
    std::string m_directory;
    std::string m_proItemMsgFile;
    std::unique_ptr<MessageIndex> m_messages; // pro_item.msg, read once per listing
};

// A whole listing in one call, the mode fixed: the entries of itemFileNames
// in their order, for tests and benchmarks. The first error propagates.
std::vector<ItemListEntry> listItemFiles(const std::string& directory,
                                         const std::string& proItemMsgFile, bool fileNamesOnly);

} // namespace pw
