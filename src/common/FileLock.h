#pragma once

#include <memory>
#include <string>

namespace pw {

// An advisory lock on a file that programs replace by renaming a new file
// over it (pro_item.msg, items.lst, an item file), held while the object
// lives, so that two editors take turns instead of writing over each other.
// Taking it waits for another program that holds it, then makes sure the
// path still names the file it locked, which that program may have replaced
// meanwhile, and locks the new one if not. A path that names no file takes
// no lock. Within one program a file already locked is not locked again:
// the holder's work includes what is done under the second lock. Programs
// that do not lock are not held back; where the file system has no locks,
// none is held. On Windows the lock lies far beyond the file's end, so that
// readers of its bytes are never refused.
class FileLock {
  public:
    // With Wait::No a lock another program holds is not waited for: none is
    // held then.
    enum class Wait { Yes, No };
    explicit FileLock(const std::string& path, Wait wait = Wait::Yes);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether this object holds a lock of its own.
    bool held() const;

    struct State; // each platform's own

  private:
    std::unique_ptr<State> m_state;
};

} // namespace pw
