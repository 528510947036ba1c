#include "common/FileIo.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIoPlatform.h"
#include "common/FileLock.h"
#include "common/WriteFaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {

using fileio::fail;
using fileio::nameOf;
using fileio::parentOf;

namespace {

// Closes on every path out of a read.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

namespace {

// Opens a regular file to read; `size` gets the size it has now. Non-blocking,
// so that a pipe named like a game file cannot hang the open; only regular
// files are read, as a device such as /dev/zero would never end.
void openRegular(Fd& f, const std::string& path, std::size_t& size) {
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0)
        fail(errno, path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        fail(errno, path);
    if (!S_ISREG(st.st_mode))
        fail(EISDIR, path);
    size = static_cast<std::size_t>(st.st_size);
}

constexpr std::size_t kBlock = 1 << 16;

} // namespace

std::string fileio::readUpTo(const std::string& path, std::size_t maxBytes) {
    Fd f;
    std::size_t expected = 0;
    openRegular(f, path, expected);
    // Read in place up to the size the file had, with room for one byte more:
    // a read that stops short there is at the end, with no further call to
    // learn it. The file may still turn out longer or shorter.
    std::string data(std::min(expected < maxBytes ? expected + 1 : expected, maxBytes), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        ssize_t n = 0;
        std::size_t asked = 0;
        if (filled < data.size()) {
            asked = std::min(kBlock, data.size() - filled);
            n = ::read(f.fd, data.data() + filled, asked);
        } else {
            // Past the size the file had: a small probe finds the end (or that
            // it grew) without zero-filling a whole block for nothing.
            char probe[4096];
            asked = std::min(sizeof probe, maxBytes - filled);
            n = ::read(f.fd, probe, asked);
            if (n > 0)
                data.append(probe, static_cast<std::size_t>(n));
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
        if (filled == expected && static_cast<std::size_t>(n) < asked)
            break;
    }
    data.resize(filled);
    return data;
}

void fileio::scanReal(const std::string& path, const BlockScanner& scan) {
    Fd f;
    std::size_t expected = 0;
    openRegular(f, path, expected);
    // One block's buffer, reused: it stays in the cache from the read to the scan.
    const std::unique_ptr<char[]> block(new char[kBlock]);
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(f.fd, block.get(), kBlock);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (n == 0 || !scan(std::string_view(block.get(), static_cast<std::size_t>(n))))
            return;
        total += static_cast<std::size_t>(n);
        if (total == expected && static_cast<std::size_t>(n) < kBlock)
            return; // stopped short at the size the file had: its end
    }
}

struct FolderScan::State {
    std::string directory;
    DIR* folder = nullptr;
    std::string name;
    unsigned char type = DT_UNKNOWN;
    ~State() {
        if (folder)
            ::closedir(folder);
    }
};

FolderScan::FolderScan(const std::string& directory) : m_state(std::make_unique<State>()) {
    m_state->directory = directory;
    m_state->folder = ::opendir((directory + kPathSeparator).c_str());
}

FolderScan::~FolderScan() = default;

const std::string* FolderScan::next() {
    if (!m_state->folder)
        return nullptr;
    while (const struct dirent* entry = ::readdir(m_state->folder)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        m_state->name.assign(name);
        m_state->type = entry->d_type;
        return &m_state->name;
    }
    // The end, or an error that ends the listing as the iterator's would.
    ::closedir(m_state->folder);
    m_state->folder = nullptr;
    return nullptr;
}

EntryKind FolderScan::kind() {
    switch (m_state->type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        // A link is followed, and some file systems give no type at all.
        if (m_state->folder) {
            struct stat st {};
            if (::fstatat(::dirfd(m_state->folder), m_state->name.c_str(), &st, 0) != 0)
                return EntryKind::Missing;
            return S_ISREG(st.st_mode)   ? EntryKind::File
                   : S_ISDIR(st.st_mode) ? EntryKind::Folder
                                         : EntryKind::Other;
        }
        return entryKind(m_state->directory + kPathSeparator + m_state->name);
    default:
        return EntryKind::Other;
    }
}

void FolderScan::readHead(std::size_t maxBytes, std::string& bytes) {
    // Only an entry that is a regular file is read in place: for any other,
    // and for any failure, the path's own read gives the bytes or the error.
    if (m_state->folder && m_state->type == DT_REG) {
        Fd f;
        f.fd = ::openat(::dirfd(m_state->folder), m_state->name.c_str(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        bytes.resize(maxBytes);
        std::size_t filled = 0;
        while (f.fd >= 0 && filled < maxBytes) {
            ssize_t n = ::read(f.fd, bytes.data() + filled, maxBytes - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            if (n == 0) {
                bytes.resize(filled);
                return;
            }
            filled += static_cast<std::size_t>(n);
        }
        if (f.fd >= 0 && filled == maxBytes)
            return;
    }
    bytes = readFileHead(m_state->directory + kPathSeparator + m_state->name, maxBytes);
}

namespace {

// The file a symbolic link leads to; the path itself when it is no link or leads nowhere.
std::string linkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : path;
}

// Gives the new file the owner and group of the one it replaces. Where the
// system refuses the owner, the group alone may still be kept (a member of a
// shared mod folder's group); where it refuses both, the file stays the
// writer's, as any new file would be.
void keepOwner(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

// Renames `from` to `to` unless `to` exists (err EEXIST then), in one step
// where the system has one.
bool renameNoReplace(const std::string& from, const std::string& to, int& err) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        err = errno;
        return false;
    }
#elif defined(__APPLE__)
    if (::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL) == 0)
        return true;
    if (errno != ENOTSUP) {
        err = errno;
        return false;
    }
#endif
    // A file system without such a rename: a second name, which fails when
    // the target is there, then the temporary one taken away.
    if (::link(from.c_str(), to.c_str()) != 0) {
        err = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// A new file beside the target that is removed again on every way out,
// unless it has been renamed over the target. Errors name the target.
class TempFile {
  public:
    TempFile(const std::string& target, const std::string& errorPath) : m_errorPath(errorPath) {
        // Hidden, and cut to fit: a name of 255 bytes is allowed, and the
        // temporary one must fit as well. The writer's process number tells
        // a file left by a killed program from one still being written.
        const std::string suffix = ".pw-" + std::to_string(::getpid()) + "-XXXXXX";
        m_path = fileio::besidePath(
            target,
            "." + fileio::fittedName(nameOf(target), fileio::kMaxNameLength - 1 - suffix.size()) +
                suffix);
        int err = 0;
        m_fd =
            writeFaultAt(WriteStep::CreateTemp, err) ? (errno = err, -1) : ::mkstemp(m_path.data());
        if (m_fd < 0)
            fail(errno, m_errorPath);
    }
    ~TempFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void keepMetadata(bool exists, const struct stat& old, mode_t mode) {
        // Owner and group first: a change of owner may clear the set-ID bits
        // that fchmod then restores.
        if (exists)
            keepOwner(m_fd, old);
        if (::fchmod(m_fd, mode) != 0)
            fail(errno, m_errorPath);
    }

    void write(std::string_view bytes) {
        std::size_t done = 0;
        int err = 0;
        while (done < bytes.size()) {
            ssize_t n = writeFaultAt(WriteStep::Write, err)
                            ? (errno = err, -1)
                            : ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail(errno, m_errorPath);
            }
            if (n == 0)
                fail(ENOSPC, m_errorPath);
            done += static_cast<std::size_t>(n);
        }
    }

    // On the disk when `sync` (a batch syncs once for all its files), then
    // closed: a failing close may be the first report of a full disk.
    void close(bool sync) {
        int err = 0;
        if (sync &&
            (writeFaultAt(WriteStep::Flush, err) || (::fsync(m_fd) != 0 && (err = errno, true))))
            fail(err, m_errorPath);
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errno, m_errorPath);
    }

    // With `expected`, the target is checked under its lock first, and a
    // target expected to be absent is not replaced should one appear.
    void commitOver(const std::string& target, const FileExpectation* expected) {
        std::optional<FileLock> lock;
        if (expected) {
            lock.emplace(target);
            checkFileExpectation(target, *expected);
        }
        int err = 0;
        if (writeFaultAt(WriteStep::Rename, err))
            fail(err, m_errorPath);
        if (expected && !expected->bytes) {
            if (!renameNoReplace(m_path, target, err)) {
                if (err == EEXIST)
                    throw StaleFileError(target);
                fail(err, m_errorPath);
            }
        } else if (::rename(m_path.c_str(), target.c_str()) != 0) {
            fail(errno, m_errorPath);
        }
        m_committed = true;
    }

  private:
    std::string m_errorPath;
    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace

std::filesystem::path toFsPath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string fromFsPath(const std::filesystem::path& path) {
    return path.native();
}

std::string ioErrorText(int err, const std::string& path) {
    return fileio::errnoText(err, path);
}

EntryKind entryKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return EntryKind::Missing;
    return S_ISREG(st.st_mode)   ? EntryKind::File
           : S_ISDIR(st.st_mode) ? EntryKind::Folder
                                 : EntryKind::Other;
}

std::uint64_t fileio::realFileSize(const std::string& path) {
    std::error_code ec;
    const auto fsPath = toFsPath(path);
    if (std::filesystem::is_directory(fsPath, ec))
        throw FileError("File access denied", path);
    const std::uintmax_t size = std::filesystem::file_size(fsPath, ec);
    if (ec)
        throw FileError(ioErrorText(ec, path), path);
    return size;
}

void fileio::removeRealFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::remove(toFsPath(path), ec) && ec)
        throw FileError(ioErrorText(ec, path), path);
}

std::string fileio::readRealUpTo(const std::string& path, std::size_t maxBytes) {
    return readUpTo(path, maxBytes);
}

std::optional<fileio::FileStamp> fileio::regularFileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    auto nanoseconds = [](const struct timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
#ifdef __APPLE__
    const struct timespec& modified = st.st_mtimespec;
    const struct timespec& changed = st.st_ctimespec;
#else
    const struct timespec& modified = st.st_mtim;
    const struct timespec& changed = st.st_ctim;
#endif
    return FileStamp{static_cast<std::uint64_t>(st.st_size), nanoseconds(modified),
                     nanoseconds(changed), static_cast<std::uint64_t>(st.st_ino)};
}

std::string fileio::readRealAt(const std::string& path, std::uint64_t offset, std::size_t length) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0)
        fail(errno, path);
    std::string data(length, '\0');
    std::size_t filled = 0;
    while (filled < length) {
        ssize_t n = ::pread(f.fd, data.data() + filled, length - filled,
                            static_cast<off_t>(offset + filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    data.resize(filled);
    return data;
}

namespace {

// The temporary file of a replacement of `path`, written and closed (synced
// when `sync`) with the target's permission bits, owner and group; checked as
// writeFileSafely promises.
std::unique_ptr<TempFile> writeTemp(const std::string& path, std::string_view bytes, bool sync,
                                    std::string& target) {
    // A link is followed, so that the file it names is the one replaced, not the link.
    target = linkTarget(path);
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    mode_t mode = 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            fail(EISDIR, path);
        // A device or a pipe would take the bytes and lose them; the rename
        // would then put a file in its place.
        if (!S_ISREG(st.st_mode))
            throw FileError("Not a regular file", path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
            fail(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    auto temp = std::make_unique<TempFile>(target, path);
    temp->keepMetadata(exists, st, mode);
    temp->write(bytes);
    temp->close(sync);
    return temp;
}

} // namespace

void fileio::writeRealSafely(const std::string& path, std::string_view bytes,
                             const FileExpectation* expected) {
    std::string target;
    writeTemp(path, bytes, true, target)->commitOver(target, expected);
}

struct PreparedFile::State {
    std::string target;
    std::unique_ptr<TempFile> temp;
};

std::unique_ptr<PreparedFile::State, void (*)(PreparedFile::State*)>
fileio::prepareReal(const std::string& path, std::string_view bytes) {
    std::unique_ptr<PreparedFile::State, void (*)(PreparedFile::State*)> state(
        new PreparedFile::State, [](PreparedFile::State* s) { delete s; });
    state->temp = writeTemp(path, bytes, false, state->target);
    return state;
}

void fileio::replaceReal(PreparedFile::State& state, const FileExpectation* expected) {
    state.temp->commitOver(state.target, expected);
}

bool fileio::isLeftoverTemporary(const std::string& name, const std::string& path) {
    // ".<name>.pw-<pid>-XXXXXX", or ".<name>.pw-XXXXXX" as older versions wrote them.
    const std::size_t mark = name.rfind(".pw-");
    if (name.empty() || name[0] != '.' || mark == std::string::npos || mark == 0)
        return false;
    const std::string_view tail = std::string_view(name).substr(mark + 4);
    auto randomPart = [](std::string_view part) {
        return part.size() == 6 && std::all_of(part.begin(), part.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z');
               });
    };
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos) {
        struct stat st {};
        return randomPart(tail) && ::lstat(path.c_str(), &st) == 0 &&
               st.st_mtime + 3600 <= ::time(nullptr);
    }
    const std::string_view pid = tail.substr(0, dash);
    if (pid.empty() || pid.size() > 9 || !randomPart(tail.substr(dash + 1)) ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto number = static_cast<pid_t>(std::stol(std::string(pid)));
    return number != ::getpid() && ::kill(number, 0) != 0 && errno == ESRCH;
}

namespace {

// The files this program has locked, by identity: a second lock of one
// would wait for the first forever.
std::mutex g_lockedMutex;
std::set<std::string> g_locked;

} // namespace

struct FileLock::State {
    int fd = -1;
    std::string identity;
};

FileLock::FileLock(const std::string& path, Wait wait) {
    // A few tries: each that finds the file replaced while it waited locks
    // the one there now.
    for (int attempt = 0; attempt < 64; ++attempt) {
        Fd f;
        f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode))
            return; // nothing there to lock
        const std::string identity = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
        {
            const std::lock_guard guard(g_lockedMutex);
            if (g_locked.count(identity))
                return;
        }
        int result;
        const int how = wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
        while ((result = ::flock(f.fd, how)) != 0 && errno == EINTR) {
        }
        if (result != 0)
            return; // held by another program (not waited for), or a file system without locks
        struct stat now {};
        if (::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
            const std::lock_guard guard(g_lockedMutex);
            g_locked.insert(identity);
            m_state = std::make_unique<State>(State{std::exchange(f.fd, -1), identity});
            return;
        }
    }
}

FileLock::~FileLock() {
    if (!m_state)
        return;
    {
        const std::lock_guard guard(g_lockedMutex);
        g_locked.erase(m_state->identity);
    }
    ::close(m_state->fd); // and with it the lock
}

bool FileLock::held() const {
    return m_state != nullptr;
}

void fileio::syncReal(const std::vector<std::string>& paths) {
#ifdef __linux__
    // One syncfs per file system: it flushes the batch's files together, where
    // an fsync each would wait for the disk once per file.
    std::vector<dev_t> done;
    std::unordered_set<std::string> seenFolders; // a batch's files mostly share one
    for (const auto& path : paths) {
        const std::string folder = parentOf(path);
        if (!seenFolders.insert(folder).second)
            continue;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            fail(errno, path);
        if (std::find(done.begin(), done.end(), st.st_dev) != done.end())
            continue;
        Fd f;
        f.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (f.fd < 0 || ::syncfs(f.fd) != 0)
            fail(errno, path);
        done.push_back(st.st_dev);
    }
#else
    if (!paths.empty())
        ::sync();
#endif
}

std::optional<std::string> fileIdentity(const std::string& path) {
    struct stat st {};
    if (fileio::archiveHolding(path) || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string fileio::resolveRealName(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return path;
    std::string name = nameOf(path);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parentOf(path), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string candidate = it->path().filename().native();
        if (equalIgnoringAsciiCase(candidate, name))
            return path.substr(0, path.size() - name.size()) + candidate;
    }
    return path;
}

} // namespace pw
