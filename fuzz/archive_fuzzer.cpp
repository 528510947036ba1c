// Data archives of arbitrary bytes. The directory is read in memory and,
// through the virtual file system, from a file: both accept or refuse the
// archive alike, and a refusal is an ArchiveError naming the archive. Every
// file the directory lists reads the same both ways (or fails alike); a read
// of the first bytes is the start of the whole read; a whole read has the
// entry's size; a listing of a folder names its children.
#include "FuzzSupport.h"

#include "common/Archive.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemListing.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

// Reading every entry of a large directory would repeat one hostile entry's
// work many times over; the first ones show every path of the reader.
constexpr std::size_t kEntriesRead = 16;

struct Outcome {
    bool ok = false;
    std::string bytes; // or the error's message
};

template <typename F> Outcome attempt(F&& read) {
    try {
        return {true, read()};
    } catch (const pw::ArchiveError& e) {
        return {false, e.what()};
    } catch (const pw::FileError& e) {
        return {false, e.what()};
    }
}

const std::string kPrefix = "Damaged archive \"";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    auto reader = [&](std::uint64_t offset, std::size_t length) {
        return offset >= bytes.size() ? std::string() : bytes.substr(offset, length);
    };

    const std::string path = fuzz::putFile("fuzz.dat", bytes);
    pw::clearArchiveCache();

    std::unique_ptr<pw::Archive> archive;
    std::string refusal;
    try {
        archive = std::make_unique<pw::Archive>(path, bytes.size(), reader);
    } catch (const pw::ArchiveError& e) {
        refusal = e.what();
        fuzz::check(refusal.rfind(kPrefix + path + "\": ", 0) == 0, "a refusal names no archive");
    }

    // Through the file system: the root lists, or refuses alike.
    std::optional<std::vector<pw::ArchivedName>> root;
    try {
        root = pw::archivedFolderEntries(path);
        fuzz::check(archive != nullptr, "the file system accepts a refused archive");
    } catch (const pw::ArchiveError& e) {
        fuzz::check(!archive && refusal == e.what(), "the refusals differ");
        return 0;
    }
    fuzz::check(root.has_value(), "the archive is no folder");
    fuzz::check(root->size() == archive->folders()[0].children.size(), "the root lists otherwise");

    const std::string sep = pw::kPathSeparator;
    std::size_t n = 0;
    for (const auto& entry : archive->entries()) {
        if (n++ == kEntriesRead)
            break;
        fuzz::check(archive->findFile(entry.name) == &entry, "an entry is not found by its name");
        Outcome whole = attempt([&] { return archive->read(entry, reader); });
        Outcome head = attempt([&] { return archive->read(entry, reader, pw::kListingHeadSize); });
        if (whole.ok) {
            fuzz::check(whole.bytes.size() == entry.size, "a whole read is not the entry's size");
            fuzz::check(head.ok && whole.bytes.compare(0, head.bytes.size(), head.bytes) == 0 &&
                            head.bytes.size() ==
                                std::min<std::size_t>(entry.size, pw::kListingHeadSize),
                        "the first bytes are not the start of the whole");
        } else {
            fuzz::check(whole.bytes.rfind(kPrefix + path + "\": entry ", 0) == 0,
                        "a failed read names no entry");
        }
        // The same through the virtual file system, by the folder's spelling.
        const std::string& folder = archive->folders()[entry.folder].path;
        std::string inner = folder.empty() ? entry.fileName : folder + "/" + entry.fileName;
        Outcome viaPath = attempt([&] { return pw::readFile(path + sep + inner); });
        fuzz::check(viaPath.ok == whole.ok && viaPath.bytes == whole.bytes,
                    "a read through the path differs");
    }
    for (const auto& folder : archive->folders()) {
        auto listed = pw::archivedFolderEntries(path + sep + folder.path);
        fuzz::check(listed && listed->size() == folder.children.size(), "a folder lists otherwise");
        if (n++ >= 2 * kEntriesRead)
            break;
    }
    pw::clearArchiveCache();
    return 0;
}
