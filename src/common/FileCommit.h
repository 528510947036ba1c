#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// Files written together or not at all: each is staged with its new bytes
// and what it held when the commit read it, then all are replaced
// (writeFileSafely) in the order staged, each only while it still holds what
// was read (FileExpectation: a StaleFileError otherwise, when another
// program changed it meanwhile). When one cannot be written, the files
// already replaced get back what they held, or are removed when they were
// new, and the failure travels on; a failure to put one back is added to its
// message. Temporary files that killed replacements left in a folder written
// to are removed (leftoverTemporaryFiles), the folder looked through at
// most once a minute.
class FileCommit {
  public:
    // `before`: the file's bytes as the commit read them, nothing when it did
    // not exist. `makeFolders`: the folders it goes into are made when missing.
    void stage(std::string path, std::string bytes, std::optional<std::string> before,
               bool makeFolders = false);
    bool empty() const { return m_files.empty(); }

    void run() const;

    // Runs many commits with one sync of the disk for all of them: every file
    // is written to its temporary file first, the disk is synced once, then
    // each commit's files replace their targets in the order staged. A commit
    // that fails is undone as run() undoes it, its failure kept at its index
    // of the result (null for one done); the others go on. A failed sync fails
    // every commit and replaces nothing.
    static std::vector<std::exception_ptr> runBatch(const std::vector<const FileCommit*>& commits);

  private:
    void undo(std::size_t replaced, const std::exception& failure) const;

    struct Staged {
        std::string path;
        std::string bytes;
        std::optional<std::string> before;
        bool makeFolders;
    };
    std::vector<Staged> m_files;
};

} // namespace pw
