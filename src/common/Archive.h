#pragma once

#include "common/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pw {

// A damaged or hostile archive: "Damaged archive \"<archive>\": <reason>".
class ArchiveError : public Error {
  public:
    ArchiveError(const std::string& archive, const std::string& reason);
    const std::string& archive() const { return m_archive; }

  private:
    std::string m_archive;
};

// Reads at most `length` bytes of an archive from `offset` on; fewer where it ends.
using ArchiveReader = std::function<std::string(std::uint64_t offset, std::size_t length)>;

// One file of an archive, as its directory entry describes it.
struct ArchiveEntry {
    std::string name;     // as stored: backslashes between folders, letter case kept
    std::string fileName; // its last part
    std::size_t folder = 0;
    bool compressed = false; // the flag says zlib; read() copes when the data say otherwise
    std::uint32_t size = 0;  // unpacked
    std::uint32_t packedSize = 0;
    std::uint32_t offset = 0;
};

// A folder implied by the names of the files in it. Its name is spelled as
// the first entry through it spells it.
struct ArchiveFolder {
    struct Child {
        bool folder = false;
        std::size_t index = 0; // into folders() or entries()
    };
    std::string name;            // its last part; empty for the root
    std::string path;            // from the root, "/" between folders; empty for the root
    std::vector<Child> children; // in the order of the directory
};

// The directory of a data archive of the sequel (all numbers little-endian,
// unsigned 32-bit): the archive ends with the directory's size and the
// archive's length; the directory, which ends 8 bytes before the end, holds a
// file count and, for each file, the name's length, the name, a byte that is
// 1 for zlib data, the unpacked size, the packed size and the data's offset.
//
// Names are looked up ignoring ASCII letter case, with "/" or "\" between
// folders; of two entries with the same name the first wins.
class Archive {
  public:
    // Reads and checks the directory of the archive `name` (used in messages)
    // of `length` bytes. Throws ArchiveError naming it when the directory or an
    // entry points outside the file or over the directory, the sizes do not
    // add up, or a name holds ".." or a zero byte, is absolute or is empty.
    // Nothing is allocated from a size the archive gives before that size has
    // been checked against `length`.
    Archive(std::string name, std::uint64_t length, const ArchiveReader& read);

    const std::string& name() const { return m_name; }
    std::uint64_t length() const { return m_length; }

    // The files, one per name (the first entry of a name), in directory order.
    const std::vector<ArchiveEntry>& entries() const { return m_entries; }
    // The folders; the first is the root.
    const std::vector<ArchiveFolder>& folders() const { return m_folders; }

    // The file or folder a path inside the archive names ("proto/items",
    // "PROTO\\Items\\00000001.PRO", "" for the root); nullptr when there is none.
    const ArchiveEntry* findFile(std::string_view path) const;
    const ArchiveFolder* findFolder(std::string_view path) const;

    // The bytes of `entry`, or only its first `maxBytes`. Data flagged as
    // compressed that has no zlib header (or does not inflate) while its
    // packed and unpacked sizes agree is taken as stored. Throws ArchiveError
    // when the data do not inflate to the entry's size or lie beyond the end
    // of the archive as `read` finds it now.
    std::string read(const ArchiveEntry& entry, const ArchiveReader& read,
                     std::size_t maxBytes = static_cast<std::size_t>(-1)) const;

    // The lookup key of a path inside an archive: its parts in ASCII lower
    // case with "/" between them, "." and empty parts left out and ".."
    // taking the part before it away; nothing when ".." leads above the root.
    static std::optional<std::string> keyOf(std::string_view path);

  private:
    [[noreturn]] void fail(const std::string& reason) const;
    std::size_t folderFor(const std::vector<std::string_view>& parts, std::size_t count);

    std::string m_name;
    std::uint64_t m_length = 0;
    std::vector<ArchiveEntry> m_entries;
    std::vector<ArchiveFolder> m_folders;
    std::unordered_map<std::string, std::size_t> m_fileByKey;
    std::unordered_map<std::string, std::size_t> m_folderByKey;
};

} // namespace pw
