#include "common/FileIo.h"

#include "common/Error.h"
#include "common/WriteFaults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pw {
namespace {

std::optional<WriteStep> g_faultStep;
int g_faultErr = 0;

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void fail(int err, const std::string& path) {
    throw FileError(ioErrorText(err, path), path);
}

// Closes on every path out of a read.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string readUpTo(const std::string& path, std::size_t maxBytes, const BlockVisitor& onBlock) {
    Fd f;
    // Non-blocking, so that a pipe named like a game file cannot hang the open; only
    // regular files are read, as a device such as /dev/zero would never end.
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0)
        fail(errno, path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        fail(errno, path);
    if (!S_ISREG(st.st_mode))
        fail(EISDIR, path);
    // Read in place, block by block, so that a visitor sees each block while
    // it is still in the cache; the file may turn out longer or shorter.
    constexpr std::size_t kBlock = 1 << 16;
    std::size_t expected = static_cast<std::size_t>(st.st_size);
    std::string data(std::min(expected, maxBytes), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        if (filled == data.size())
            data.resize(std::min(data.size() + kBlock, maxBytes));
        std::size_t want = std::min(kBlock, data.size() - filled);
        ssize_t n = ::read(f.fd, data.data() + filled, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, path);
        }
        if (n == 0)
            break;
        if (onBlock)
            onBlock(std::string_view(data.data(), filled + static_cast<std::size_t>(n)), filled);
        filled += static_cast<std::size_t>(n);
    }
    data.resize(filled);
    return data;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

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

} // namespace

void setWriteFault(std::optional<WriteStep> step, int err) {
    g_faultStep = step;
    g_faultErr = err;
}

bool writeFaultAt(WriteStep step, int& err) {
    if (g_faultStep != step)
        return false;
    err = g_faultErr;
    return true;
}

std::string ioErrorText(int err, const std::string& path) {
    switch (err) {
    case ENOENT:
        return isDirectory(parentOf(path)) ? "File not found" : "Invalid filename";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "Disk full";
    default:
        return formatMessage("I/O error %d", std::to_string(err));
    }
}

std::string readFile(const std::string& path, const BlockVisitor& onBlock) {
    return readUpTo(path, static_cast<std::size_t>(-1), onBlock);
}

std::string readFileHead(const std::string& path, std::size_t maxBytes) {
    return readUpTo(path, maxBytes, nullptr);
}

void writeFileSafely(const std::string& path, std::string_view bytes) {
    // A link is followed, so that the file it names is the one replaced, not the link.
    const std::string target = linkTarget(path);
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0;
    mode_t mode = 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            fail(EISDIR, path);
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
            fail(EACCES, path);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    std::string dir = parentOf(target);
    std::string name = target.substr(target.find_last_of('/') + 1);
    std::string temp = dir + "/." + name + ".pw-XXXXXX";
    int err = 0;
    int fd = writeFaultAt(WriteStep::CreateTemp, err) ? (errno = err, -1) : ::mkstemp(temp.data());
    if (fd < 0)
        fail(errno, path);

    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        fail(e, path);
    };
    // Owner and group first: a change of owner may clear the set-ID bits that
    // fchmod then restores.
    if (exists)
        keepOwner(fd, st);
    if (::fchmod(fd, mode) != 0)
        abandon(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = writeFaultAt(WriteStep::Write, err)
                        ? (errno = err, -1)
                        : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            abandon(errno);
        }
        if (n == 0)
            abandon(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (writeFaultAt(WriteStep::Flush, err) || (::fsync(fd) != 0 && (err = errno, true)))
        abandon(err);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        fail(err, path);
    }
    if (writeFaultAt(WriteStep::Rename, err) ||
        (::rename(temp.c_str(), target.c_str()) != 0 && (err = errno, true))) {
        ::unlink(temp.c_str());
        fail(err, path);
    }
}

std::string resolveFileName(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return path;
    std::string dir = parentOf(path);
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (equalIgnoringAsciiCase(candidate, name))
            return path.substr(0, path.size() - name.size()) + candidate;
    }
    return path;
}

} // namespace pw
