#include "common/FileIo.h"

#include "common/Error.h"
#include "common/FileIoPlatform.h"
#include "common/FileLock.h"
#include "common/WriteFaults.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include <windows.h>

// Not in every SDK's headers; the code a full NTFS quota gives.
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

namespace pw {

using fileio::fail;
using fileio::nameOf;
using fileio::parentOf;

namespace {

// Invalid UTF-8 becomes U+FFFD; a path in the program never holds any on Windows,
// as every name it has came from the system through utf8Of.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8Of(const std::wstring& text) {
    if (text.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

// From this length of an absolute path on, the plain form may be refused:
// MAX_PATH less the 12 characters that CreateDirectoryW keeps for a name.
constexpr std::size_t kLongPath = MAX_PATH - 12;

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::wstring windowsPath(const std::string& path) {
    std::wstring plain = wide(path);
    // Already a path of the system's own namespace (\\?\..., \\.\pipe\...).
    if (startsWith(plain, L"\\\\?\\") || startsWith(plain, L"\\\\.\\"))
        return plain;
    DWORD n = GetFullPathNameW(plain.c_str(), 0, nullptr, nullptr);
    if (n == 0 || n - 1 < kLongPath)
        return plain;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(plain.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return plain;
    full.resize(n);
    if (startsWith(full, L"\\\\?\\") || startsWith(full, L"\\\\.\\"))
        return full;
    if (startsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

namespace {

// The path made whole against the working folder; as it stands when that fails.
std::wstring fullPathOf(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return path;
    full.resize(n);
    return full;
}

[[noreturn]] void failLast(const std::string& path) {
    fail(static_cast<int>(GetLastError()), path);
}

// Closes on every path out.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

// Opens a file for reading, shared with others who keep it open meanwhile, as
// the game or an editor does. Only files on a disk: a device such as NUL, CON
// or a serial port is not an item file, and a pipe or a port could keep the
// read waiting.
HANDLE openDiskFileToRead(const std::string& path) {
    Handle f;
    f.h = CreateFileW(windowsPath(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f.h == INVALID_HANDLE_VALUE)
        failLast(path);
    if (GetFileType(f.h) != FILE_TYPE_DISK)
        fail(ERROR_ACCESS_DENIED, path);
    return std::exchange(f.h, INVALID_HANDLE_VALUE);
}

} // namespace

namespace {

// Opens a file on disk to read, refusing a folder; its size as it is now.
HANDLE openToRead(const std::string& path, std::uint64_t& size) {
    Handle f;
    f.h = openDiskFileToRead(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(f.h, &info))
        failLast(path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        fail(ERROR_ACCESS_DENIED, path);
    size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return std::exchange(f.h, INVALID_HANDLE_VALUE);
}

constexpr std::size_t kBlock = 1 << 16;

} // namespace

std::string fileio::readUpTo(const std::string& path, std::size_t maxBytes) {
    Handle f;
    std::uint64_t expected = 0;
    f.h = openToRead(path, expected);
    std::string data(static_cast<std::size_t>(std::min<std::uint64_t>(expected, maxBytes)), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        if (filled == data.size())
            data.resize(std::min(data.size() + kBlock, maxBytes));
        auto want = static_cast<DWORD>(std::min(kBlock, data.size() - filled));
        DWORD n = 0;
        if (!ReadFile(f.h, data.data() + filled, want, &n, nullptr))
            failLast(path);
        if (n == 0)
            break;
        filled += n;
    }
    data.resize(filled);
    return data;
}

void fileio::scanReal(const std::string& path, const BlockScanner& scan) {
    Handle f;
    std::uint64_t expected = 0;
    f.h = openToRead(path, expected);
    // One block's buffer, reused: it stays in the cache from the read to the scan.
    const std::unique_ptr<char[]> block(new char[kBlock]);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(f.h, block.get(), static_cast<DWORD>(kBlock), &n, nullptr))
            failLast(path);
        if (n == 0 || !scan(std::string_view(block.get(), n)))
            return;
    }
}

namespace {

// The file a symbolic link leads to; the path itself when it is no link or
// leads nowhere.
std::string linkTarget(const std::string& path) {
    const std::wstring system = windowsPath(path);
    DWORD attributes = GetFileAttributesW(system.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    Handle f;
    f.h = CreateFileW(system.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f.h == INVALID_HANDLE_VALUE)
        return path;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetFinalPathNameByHandleW(f.h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                            FILE_NAME_NORMALIZED);
        if (n == 0)
            return path;
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n);
    }
    // "\\?\C:\..." names the same file as "C:\...", which is what users see.
    if (buffer.rfind(L"\\\\?\\UNC\\", 0) == 0)
        buffer = L"\\" + buffer.substr(7);
    else if (buffer.rfind(L"\\\\?\\", 0) == 0)
        buffer = buffer.substr(4);
    return utf8Of(buffer);
}

// A new file beside the target that is removed again on every way out,
// unless it has been moved over the target. Errors name the target.
class TempFile {
  public:
    TempFile(const std::string& target, const std::string& errorPath) : m_errorPath(errorPath) {
        static std::atomic<unsigned> counter{0};
        int err = 0;
        if (writeFaultAt(WriteStep::CreateTemp, err))
            fail(err, m_errorPath);
        // A name no other file has: CREATE_NEW refuses to reuse one. The
        // target's name is cut so that the temporary one stays within the
        // limit of a name; no leading dot: Wine would show such a file as
        // hidden, and the target would inherit that.
        // The writer's process number tells a file left by a killed program
        // from one still being written.
        const std::size_t room =
            fileio::kMaxNameLength - std::size(".pw-4294967295-4294967295.tmp") + 1;
        const std::string stem = fileio::fittedName(nameOf(target), room);
        const std::string process = std::to_string(GetCurrentProcessId());
        for (int attempt = 0; attempt < 100; ++attempt) {
            unsigned tag = GetTickCount() * 7919u + counter++;
            m_path = fileio::besidePath(target, stem + ".pw-" + process + "-" +
                                                    std::to_string(tag) + ".tmp");
            m_handle = CreateFileW(windowsPath(m_path).c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (m_handle != INVALID_HANDLE_VALUE)
                return;
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        failLast(m_errorPath);
    }
    ~TempFile() {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
        if (!m_committed)
            DeleteFileW(windowsPath(m_path).c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void write(std::string_view bytes) {
        std::size_t done = 0;
        int err = 0;
        while (done < bytes.size()) {
            if (writeFaultAt(WriteStep::Write, err))
                fail(err, m_errorPath);
            auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            DWORD n = 0;
            if (!WriteFile(m_handle, bytes.data() + done, want, &n, nullptr))
                failLast(m_errorPath);
            if (n == 0)
                fail(ERROR_DISK_FULL, m_errorPath);
            done += n;
        }
    }

    void flushAndClose() {
        int err = 0;
        if (writeFaultAt(WriteStep::Flush, err))
            fail(err, m_errorPath);
        if (!FlushFileBuffers(m_handle))
            failLast(m_errorPath);
        HANDLE h = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        if (!CloseHandle(h))
            failLast(m_errorPath);
    }

    // An existing target is replaced with ReplaceFileW, which keeps its
    // security and creation time; a new one is moved into place. The target's
    // attributes (hidden, system, archive) are given to the new file first,
    // as not every ReplaceFileW carries them over.
    // With `expected`, the target is checked under its lock first, and a
    // target expected to be absent is not replaced should one appear.
    void commitOver(const std::string& target, DWORD attributes, const FileExpectation* expected) {
        std::optional<FileLock> lock;
        if (expected) {
            lock.emplace(target);
            checkFileExpectation(target, *expected);
        }
        int err = 0;
        if (writeFaultAt(WriteStep::Rename, err))
            fail(err, m_errorPath);
        // Whole paths: Wine's ReplaceFileW fails on a bare name ("a.pro") with
        // "path not found".
        std::wstring to = fullPathOf(windowsPath(target));
        std::wstring from = fullPathOf(windowsPath(m_path));
        if (expected && !expected->bytes) {
            if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
                if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS)
                    throw StaleFileError(target);
                failLast(m_errorPath);
            }
            m_committed = true;
            return;
        }
        bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        if (exists) {
            DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                       FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
            if (!SetFileAttributesW(from.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL))
                failLast(m_errorPath);
        }
        bool done = exists && ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!done) {
            // A file system without ReplaceFileW, or no target yet.
            DWORD replaceError = GetLastError();
            if (exists && replaceError != ERROR_INVALID_FUNCTION &&
                replaceError != ERROR_NOT_SUPPORTED)
                fail(static_cast<int>(replaceError), m_errorPath);
            if (!MoveFileExW(from.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                failLast(m_errorPath);
        }
        m_committed = true;
    }

  private:
    std::string m_errorPath;
    std::string m_path;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_committed = false;
};

} // namespace

std::filesystem::path toFsPath(const std::string& path) {
    return std::filesystem::path(wide(path));
}

std::string fromFsPath(const std::filesystem::path& path) {
    return utf8Of(path.native());
}

// Here the scan is FindFirstFileW and FindNextFileW, which take a long path
// in its "\\?\" form, and a read of each path.
struct FolderScan::State {
    std::string directory;
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = false; // data holds an entry that next has not given yet
    std::string name;
    DWORD attributes = 0;
    ~State() {
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
    }
};

FolderScan::FolderScan(const std::string& directory) : m_state(std::make_unique<State>()) {
    m_state->directory = directory;
    m_state->find =
        FindFirstFileW(windowsPath(directory + kPathSeparator + "*").c_str(), &m_state->data);
    m_state->pending = m_state->find != INVALID_HANDLE_VALUE;
}

FolderScan::~FolderScan() = default;

const std::string* FolderScan::next() {
    State& s = *m_state;
    while (s.find != INVALID_HANDLE_VALUE) {
        if (!s.pending && !FindNextFileW(s.find, &s.data)) {
            // The end, or an error that ends the listing all the same.
            FindClose(s.find);
            s.find = INVALID_HANDLE_VALUE;
            break;
        }
        s.pending = false;
        const std::wstring name = s.data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        s.name = utf8Of(name);
        s.attributes = s.data.dwFileAttributes;
        return &s.name;
    }
    return nullptr;
}

EntryKind FolderScan::kind() {
    const DWORD attributes = m_state->attributes;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    return attributes & FILE_ATTRIBUTE_DEVICE ? EntryKind::Other : EntryKind::File;
}

void FolderScan::readHead(std::size_t maxBytes, std::string& bytes) {
    bytes = readFileHead(m_state->directory + kPathSeparator + m_state->name, maxBytes);
}

EntryKind entryKind(const std::string& path) {
    // A link's own attributes, which mark a link to a folder as a folder.
    const DWORD attributes = GetFileAttributesW(windowsPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return EntryKind::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    return attributes & FILE_ATTRIBUTE_DEVICE ? EntryKind::Other : EntryKind::File;
}

std::uint64_t fileio::realFileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(windowsPath(path).c_str(), GetFileExInfoStandard, &data))
        failLast(path);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        fail(ERROR_ACCESS_DENIED, path);
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void fileio::removeRealFile(const std::string& path) {
    const std::wstring system = windowsPath(path);
    const DWORD attributes = GetFileAttributesW(system.c_str());
    // Nothing there is nothing to take back.
    if (attributes == INVALID_FILE_ATTRIBUTES &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
        return;
    const bool done =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ? RemoveDirectoryW(system.c_str())
            : DeleteFileW(system.c_str());
    if (!done)
        failLast(path);
}

std::string ioErrorText(int err, const std::string& path) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
        return fileio::isDirectory(parentOf(path)) ? "File not found" : "Invalid filename";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_DIRECTORY:
        return "Invalid filename";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANNOT_MAKE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: // the target is held open without sharing
        return "File access denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED:
    case ERROR_FILE_TOO_LARGE:
        return "Disk full";
    default:
        return formatMessage("I/O error %d", std::to_string(err));
    }
}

std::string fileio::readRealUpTo(const std::string& path, std::size_t maxBytes) {
    return readUpTo(path, maxBytes);
}

std::optional<fileio::FileStamp> fileio::regularFileStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(windowsPath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
        return std::nullopt;
    auto number = [](DWORD high, DWORD low) {
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    const auto& written = data.ftLastWriteTime;
    const auto& created = data.ftCreationTime;
    return FileStamp{
        number(data.nFileSizeHigh, data.nFileSizeLow),
        static_cast<std::int64_t>(number(written.dwHighDateTime, written.dwLowDateTime)),
        static_cast<std::int64_t>(number(created.dwHighDateTime, created.dwLowDateTime)), 0};
}

std::string fileio::readRealAt(const std::string& path, std::uint64_t offset, std::size_t length) {
    Handle f;
    f.h = openDiskFileToRead(path);
    std::string data(length, '\0');
    std::size_t filled = 0;
    while (filled < length) {
        std::uint64_t at = offset + filled;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        auto want = static_cast<DWORD>(std::min<std::size_t>(length - filled, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(f.h, data.data() + filled, want, &n, &where)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            failLast(path);
        }
        if (n == 0)
            break;
        filled += n;
    }
    data.resize(filled);
    return data;
}

void fileio::writeRealSafely(const std::string& path, std::string_view bytes,
                             const FileExpectation* expected) {
    // A link is followed, so that the file it names is the one replaced, not the link.
    const std::string target = linkTarget(path);
    DWORD attributes = GetFileAttributesW(windowsPath(target).c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            fail(ERROR_ACCESS_DENIED, path);
        // Opening for writing, without changing a byte, asks the file's
        // security whether this user may write it.
        Handle probe;
        probe.h = CreateFileW(windowsPath(target).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe.h == INVALID_HANDLE_VALUE)
            failLast(path);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        failLast(path);
    }

    TempFile temp(target, path);
    temp.write(bytes);
    temp.flushAndClose();
    temp.commitOver(target, attributes, expected);
}

std::optional<std::string> fileIdentity(const std::string& path) {
    if (fileio::archiveHolding(path))
        return std::nullopt;
    // Opened for no access at all, which asks nothing of the file's security;
    // a folder needs the backup flag to be opened.
    Handle f;
    f.h = CreateFileW(windowsPath(path).c_str(), 0,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    if (f.h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(f.h, &info))
        return std::nullopt;
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
           ":" + std::to_string(info.nFileIndexLow);
}

std::string fileio::resolveRealName(const std::string& path) {
    return path;
}

// Each file is written and flushed whole when replaced: the batch's single
// sync is a saving on POSIX systems only.
struct PreparedFile::State {
    std::string path;
    std::string bytes;
};

std::unique_ptr<PreparedFile::State, void (*)(PreparedFile::State*)>
fileio::prepareReal(const std::string& path, std::string_view bytes) {
    return {new PreparedFile::State{path, std::string(bytes)},
            [](PreparedFile::State* s) { delete s; }};
}

void fileio::replaceReal(PreparedFile::State& state, const FileExpectation* expected) {
    writeRealSafely(state.path, state.bytes, expected);
}

bool fileio::isLeftoverTemporary(const std::string& name, const std::string& path) {
    // "<name>.pw-<pid>-<n>.tmp", or "<name>.pw-<n>.tmp" as older versions wrote them.
    const std::size_t mark = name.rfind(".pw-");
    if (mark == std::string::npos || mark == 0 || name.size() < 4 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    const std::string tail = name.substr(mark + 4, name.size() - 4 - (mark + 4));
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t dash = tail.find('-');
    if (dash == std::string::npos) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!digits(tail) ||
            !GetFileAttributesExW(windowsPath(path).c_str(), GetFileExInfoStandard, &data))
            return false;
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        auto ticks = [](const FILETIME& t) {
            return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        };
        return ticks(data.ftLastWriteTime) + 3600ull * 10000000ull <= ticks(now);
    }
    const std::string process = tail.substr(0, dash);
    if (!digits(process) || !digits(tail.substr(dash + 1)))
        return false;
    const auto id = static_cast<DWORD>(std::stoull(process));
    if (id == GetCurrentProcessId())
        return false;
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (h) {
        DWORD code = 0;
        const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
        CloseHandle(h);
        return !running;
    }
    // No such process; one of another user's is refused, not missing.
    return GetLastError() == ERROR_INVALID_PARAMETER;
}

namespace {

// The files this program has locked, by identity: a second lock of one
// would wait for the first forever.
std::mutex g_lockedMutex;
std::set<std::string> g_locked;

// Far beyond the end of any file, so that the lock refuses no reader.
constexpr DWORD kLockOffsetLow = 0xFFFFFFF0u;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFFu;

} // namespace

struct FileLock::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string identity;
};

FileLock::FileLock(const std::string& path, Wait wait) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        Handle f;
        f.h = CreateFileW(windowsPath(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        if (f.h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(f.h, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return; // nothing there to lock
        const std::string identity = std::to_string(info.dwVolumeSerialNumber) + ":" +
                                     std::to_string(info.nFileIndexHigh) + ":" +
                                     std::to_string(info.nFileIndexLow);
        {
            const std::lock_guard guard(g_lockedMutex);
            if (g_locked.count(identity))
                return;
        }
        OVERLAPPED at{};
        at.Offset = kLockOffsetLow;
        at.OffsetHigh = kLockOffsetHigh;
        const DWORD how = LOCKFILE_EXCLUSIVE_LOCK |
                          (wait == Wait::Yes ? 0 : static_cast<DWORD>(LOCKFILE_FAIL_IMMEDIATELY));
        if (!LockFileEx(f.h, how, 0, 1, 0, &at))
            return; // held by another program (not waited for), or a file system without locks
        if (fileIdentity(path) == identity) {
            const std::lock_guard guard(g_lockedMutex);
            g_locked.insert(identity);
            m_state =
                std::make_unique<State>(State{std::exchange(f.h, INVALID_HANDLE_VALUE), identity});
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
    CloseHandle(m_state->handle); // and with it the lock
}

bool FileLock::held() const {
    return m_state != nullptr;
}

void fileio::syncReal(const std::vector<std::string>&) {}

} // namespace pw
