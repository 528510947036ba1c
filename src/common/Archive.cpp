/*
 * Reads a data archive through a reader callback, so it holds no file handle itself. The
 * constructor fetches the trailer, then the directory, checks every entry, and builds the entry
 * and folder lists with two maps from folded names to indexes. Lookups reduce a path to the same
 * folded key and return pointers into those lists. Reading an entry calls the reader again, and
 * inflates the data or takes them as stored depending on the flag, the zlib header and the sizes.
 * Structural faults all go through fail, which throws an ArchiveError naming the archive.
 */
#include "common/Archive.h"

#include "common/AsciiText.h"

#include <zlib.h>

#include <algorithm>

namespace pw {
namespace {

// The smallest directory entry: the name's length, an empty name, the flag
// and three numbers.
constexpr std::size_t kMinEntrySize = 4 + 1 + 12;
constexpr std::size_t kTrailerSize = 8;
// Deflate never expands more than 1032 to 1; a larger claim cannot be true.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// The caller must make sure that four bytes exist at this position. Going through unsigned char
// keeps bytes from 0x80 up from being sign-extended into the higher ones.
std::uint32_t u32At(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// The parts of a name between separators, without empty ones and ".".
std::vector<std::string_view> partsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the end so that the last part is added too: "a//./b" gives "a"
    // and "b". A ".." is kept, since keyOf resolves it and the constructor refuses it.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            std::string_view part = path.substr(start, i - start);
            if (!part.empty() && part != ".")
                parts.push_back(part);
            start = i + 1;
        }
    }
    return parts;
}

// A name from the root ("/x" or a backslash first) or from a drive ("C:x",
// also without a separator after the colon).
bool isAbsolute(std::string_view name) {
    if (!name.empty() && isSeparator(name[0]))
        return true;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return name.size() >= 2 && letter(name[0]) && name[1] == ':';
}

// Joins only the first count parts, so a folder's key is a prefix of its files' keys: "Proto",
// "Items", "X" with count 2 gives "proto/items". A count of 0 gives the root's empty key.
std::string foldedJoin(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            key += '/';
        key += lowerAscii(parts[i]);
    }
    return key;
}

// A name as a message shows it: control bytes as "?", so that a hostile name
// cannot break the message's lines.
std::string shown(std::string_view name) {
    std::string text;
    for (char c : name)
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    return "\"" + text + "\"";
}

// RFC 1950: deflate, a window of at most 32 KiB, no preset dictionary, and a
// check value that makes the first two bytes a multiple of 31.
bool hasZlibHeader(std::string_view data) {
    if (data.size() < 2)
        return false;
    auto cmf = static_cast<unsigned char>(data[0]);
    auto flg = static_cast<unsigned char>(data[1]);
    // For the bytes 0x78 0x9C the low four bits are 8, the window code is 7, the dictionary bit is
    // clear, and 0x789C is 30876, or 31 times 996.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 &&
           ((cmf << 8) | flg) % 31 == 0;
}

// TooShort covers both a stream that ends early and packed data that run out; TooLong means that
// at least one byte came after the expected size.
enum class Inflated { Done, TooLong, TooShort, Damaged };

// Inflates `packed` into `out`, which has room for the bytes wanted. With
// `whole`, `out` holds the entry's whole size and the stream must end right
// there; otherwise it must fill `out` at least.
Inflated inflateInto(std::string_view packed, std::string& out, bool whole) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw std::bad_alloc();
    // Frees zlib's state on every way out below, the throws included.
    struct End {
        z_stream* z;
        ~End() { inflateEnd(z); }
    } end{&z};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (z.avail_out > 0) {
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status == Z_MEM_ERROR)
            throw std::bad_alloc();
        // Z_BUF_ERROR means inflate could make no progress: room is left in the output, so the
        // input has run out. Other codes, such as a request for a preset dictionary, count as
        // damage.
        if (status != Z_OK)
            return status == Z_BUF_ERROR ? Inflated::TooShort : Inflated::Damaged;
    }
    if (z.avail_out > 0)
        return Inflated::TooShort; // the stream ended before the entry's size
    // A partial read stops here, so the rest of the stream and its checksum remain unchecked.
    if (!whole || status == Z_STREAM_END)
        return Inflated::Done;
    // Full: the stream must end without another byte.
    char extra = 0;
    // zlib may fill the output before it has processed the end of the stream. One spare byte lets
    // it finish: a proper end leaves the byte unused, and a longer stream fills it.
    z.next_out = reinterpret_cast<Bytef*>(&extra);
    z.avail_out = 1;
    status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_STREAM_END && z.avail_out == 1)
        return Inflated::Done;
    if (z.avail_out == 0)
        return Inflated::TooLong;
    if (status == Z_MEM_ERROR)
        throw std::bad_alloc();
    return Inflated::Damaged; // no end where the size says, or no end at all
}

} // namespace

ArchiveError::ArchiveError(const std::string& archive, const std::string& reason)
    : Error("Damaged archive \"" + archive + "\": " + reason), m_archive(archive) {}

void Archive::fail(const std::string& reason) const {
    throw ArchiveError(m_name, reason);
}

std::optional<std::string> Archive::keyOf(std::string_view path) {
    std::vector<std::string_view> parts;
    for (auto part : partsOf(path)) {
        // Each ".." removes the part before it: "a/../B" becomes "b", while "../a" has nothing to
        // remove and gives no key.
        if (part != "..")
            parts.push_back(part);
        else if (parts.empty())
            return std::nullopt;
        else
            parts.pop_back();
    }
    return foldedJoin(parts, parts.size());
}

// Returns the index of the folder made of the first count parts, adding the missing ones from the
// root down. For "A/B" it looks up "a", then "a/b". A count of 0 returns 0, the root.
std::size_t Archive::folderFor(const std::vector<std::string_view>& parts, std::size_t count) {
    std::size_t folder = 0;
    for (std::size_t i = 1; i <= count; ++i) {
        // The index stored here is the one the push_back below will fill, so nothing may be added
        // to m_folders in between.
        auto [found, added] = m_folderByKey.try_emplace(foldedJoin(parts, i), m_folders.size());
        if (added) {
            ArchiveFolder child;
            child.name = parts[i - 1];
            child.path = m_folders[folder].path.empty() ? child.name
                                                        : m_folders[folder].path + "/" + child.name;
            // This may move the whole vector, so folders are tracked by index, and the parent's
            // path is read before it.
            m_folders.push_back(std::move(child));
            m_folders[folder].children.push_back({true, found->second});
        }
        folder = found->second;
    }
    return folder;
}

Archive::Archive(std::string name, std::uint64_t length, const ArchiveReader& read)
    : m_name(std::move(name)), m_length(length) {
    // Must come first, as the unsigned subtraction on the next step would wrap for a shorter file.
    if (length < kTrailerSize)
        fail("the file is too short to be an archive (" + std::to_string(length) + " bytes)");
    const std::string trailer = read(length - kTrailerSize, kTrailerSize);
    if (trailer.size() != kTrailerSize)
        fail("the file ended while it was read");
    const std::uint32_t treeSize = u32At(trailer, 0);
    const std::uint32_t dataSize = u32At(trailer, 4);
    if (dataSize != length)
        fail("it gives its length as " + std::to_string(dataSize) + " bytes but has " +
             std::to_string(length));
    // Four bytes are the least, for the file count; the upper limit keeps the subtraction for
    // treeStart from wrapping.
    if (treeSize < 4 || treeSize > length - kTrailerSize)
        fail("its directory of " + std::to_string(treeSize) + " bytes lies outside the file");
    const std::uint64_t treeStart = length - kTrailerSize - treeSize;
    const std::string tree = read(treeStart, treeSize);
    if (tree.size() != treeSize)
        fail("the file ended while it was read");

    const std::uint32_t count = u32At(tree, 0);
    // Checked before the count is used to reserve memory. A directory of 38 bytes has 34 after the
    // count, room for two entries of 17 bytes at most.
    if (count > (treeSize - 4) / kMinEntrySize)
        fail("its directory lists " + std::to_string(count) + " files but has room for " +
             std::to_string((treeSize - 4) / kMinEntrySize) + " at most");
    // The root has to be at index 0 before any entry is read, because folderFor starts there. Its
    // empty key is also what keyOf gives for an empty path.
    m_folders.emplace_back();
    m_folderByKey.emplace("", 0);
    m_entries.reserve(count);

    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        if (tree.size() - at < 4)
            fail("entry " + number + " runs past the end of the directory");
        const std::uint32_t nameLength = u32At(tree, at);
        at += 4;
        // 13 bytes are the flag and three numbers after the name. Testing for them first keeps the
        // second subtraction from wrapping, and comparing against what is left avoids a sum that a
        // huge nameLength could overflow.
        if (tree.size() - at < 13 || nameLength > tree.size() - at - 13)
            fail("entry " + number + " runs past the end of the directory");
        ArchiveEntry entry;
        entry.name.assign(tree, at, nameLength);
        at += nameLength;
        entry.compressed = tree[at] != 0;
        entry.size = u32At(tree, at + 1);
        entry.packedSize = u32At(tree, at + 5);
        entry.offset = u32At(tree, at + 9);
        at += 13;

        const std::string what = "entry " + shown(entry.name);
        if (entry.name.find('\0') != std::string::npos)
            fail(what + " has a zero byte in its name");
        if (isAbsolute(entry.name))
            fail(what + " has an absolute name");
        auto parts = partsOf(entry.name);
        if (std::find(parts.begin(), parts.end(), "..") != parts.end())
            fail(what + " has \"..\" in its name");
        if (parts.empty())
            fail("entry " + number + " has no name");
        // Written as a subtraction after the first test, so that neither side can wrap.
        if (entry.offset > length || entry.packedSize > length - entry.offset)
            fail(what + " points outside the file");
        // Data may end exactly where the directory starts. The sum is made in 64 bits because two
        // 32-bit numbers can exceed 32.
        if (std::uint64_t(entry.offset) + entry.packedSize > treeStart)
            fail(what + " overlaps the directory");
        if (!entry.compressed && entry.size != entry.packedSize)
            fail(what + " is stored in " + std::to_string(entry.packedSize) +
                 " bytes but gives its size as " + std::to_string(entry.size));
        // The ratio is a 64-bit constant, so the product cannot wrap. Ten packed bytes may claim
        // up to 10320 unpacked ones.
        if (entry.compressed && entry.size != entry.packedSize &&
            entry.size > entry.packedSize * kMaxInflateRatio)
            fail(what + " gives its size as " + std::to_string(entry.size) +
                 " bytes, more than its " + std::to_string(entry.packedSize) +
                 " packed bytes can hold");

        // The index is the place the entry takes when it is pushed below. Names that differ only
        // in case or separators, such as "A\X" and "a/x", share a key.
        auto [found, added] =
            m_fileByKey.try_emplace(foldedJoin(parts, parts.size()), m_entries.size());
        // A repeated name has passed the same checks but adds no file, and no folder either, since
        // folderFor comes later.
        if (!added)
            continue; // the first entry of a name wins
        // The parts are views into entry.name, so they must be used before the entry is moved into
        // the list.
        entry.fileName = parts.back();
        entry.folder = folderFor(parts, parts.size() - 1);
        m_folders[entry.folder].children.push_back({false, m_entries.size()});
        m_entries.push_back(std::move(entry));
    }
    // The entries must use up the directory exactly; left-over bytes mean that the count or the
    // sizes are wrong.
    if (at != tree.size())
        fail("its directory has " + std::to_string(tree.size() - at) +
             " bytes after the last of its " + std::to_string(count) + " entries");
}

const ArchiveEntry* Archive::findFile(std::string_view path) const {
    auto key = keyOf(path);
    if (!key)
        return nullptr;
    // An empty key finds no file, because the constructor refuses entries without a name.
    auto found = m_fileByKey.find(*key);
    return found == m_fileByKey.end() ? nullptr : &m_entries[found->second];
}

const ArchiveFolder* Archive::findFolder(std::string_view path) const {
    auto key = keyOf(path);
    if (!key)
        return nullptr;
    // Paths that reduce to nothing, such as "." or "a/..", give the root.
    auto found = m_folderByKey.find(*key);
    return found == m_folderByKey.end() ? nullptr : &m_folders[found->second];
}

std::string Archive::read(const ArchiveEntry& entry, const ArchiveReader& read,
                          std::size_t maxBytes) const {
    const std::string what = "entry " + shown(entry.name);
    // The reader may return fewer bytes at the end of the file, so the length is checked on each
    // read.
    auto readExactly = [&](std::size_t length) {
        std::string bytes = read(entry.offset, length);
        if (bytes.size() != length)
            fail(what + " lies beyond the end of the file");
        return bytes;
    };
    // Stored data are fetched only as far as asked for, while compressed data below are always
    // fetched in full.
    if (!entry.compressed)
        return readExactly(std::min<std::size_t>(entry.size, maxBytes));

    std::string packed = readExactly(entry.packedSize);
    const bool sizesAgree = entry.size == entry.packedSize;
    if (!hasZlibHeader(packed)) {
        if (sizesAgree) {
            packed.resize(std::min(packed.size(), maxBytes));
            return packed;
        }
        fail(what + " is flagged as compressed but holds no zlib data");
    }
    // Sizes that agree leave it open whether the flag is wrong: only a whole
    // inflate that gives exactly the size shows the data compressed.
    const bool whole = sizesAgree || maxBytes >= entry.size;
    // With a size of 500, 200 packed bytes and a limit of 100, only 100 bytes are inflated. When
    // the sizes agree, the full size is inflated whatever the limit.
    std::string out(whole ? entry.size : maxBytes, '\0');
    Inflated result = inflateInto(packed, out, whole);
    // The flag is taken as wrong here: bytes that merely look like a zlib header are returned as
    // stored, cut to the limit.
    if (result != Inflated::Done && sizesAgree) {
        packed.resize(std::min(packed.size(), maxBytes));
        return packed;
    }
    // fail does not return, so the cases that call it cannot run into the next one.
    switch (result) {
    case Inflated::Done:
        break;
    case Inflated::TooLong:
        fail(what + " inflates to more than its size of " + std::to_string(entry.size) + " bytes");
    case Inflated::TooShort:
        fail(what + " inflates to fewer bytes than its size of " + std::to_string(entry.size));
    case Inflated::Damaged:
        fail(what + " holds damaged compressed data");
    }
    // Shortens the result only when the whole entry was inflated under a smaller limit.
    out.resize(std::min(out.size(), maxBytes));
    return out;
}

} // namespace pw
