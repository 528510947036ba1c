#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pw {

// What joins a directory and a file name into a path.
#ifdef _WIN32
inline constexpr const char* kPathSeparator = "\\";
#else
inline constexpr const char* kPathSeparator = "/";
#endif

// `directory` + the platform's separator + `name`, by plain concatenation.
std::string joinPath(const std::string& directory, const std::string& name);

// Paths are UTF-8 bytes on every platform. These give the standard library's
// path for one and back: on Windows through UTF-16, elsewhere the bytes as they
// are, so that a name that is not valid UTF-8 still names its file.
std::filesystem::path toFsPath(const std::string& path);
std::string fromFsPath(const std::filesystem::path& path);

// The program's message for a failed file operation on `path` with the system
// error `err` (errno on POSIX, a GetLastError code on Windows): "File not
// found", "Invalid filename" (its directory does not exist), "File access
// denied", "Disk full" or "I/O error <n>".
std::string ioErrorText(int err, const std::string& path);
// The same for an error code of the standard library, whose generic category
// holds errno values on every platform.
std::string ioErrorText(const std::error_code& err, const std::string& path);

// Reads a whole file. Throws Error with the texts of ioErrorText; a directory
// counts as access denied. A path may pass through a data archive (see
// VirtualFs.h); a damaged archive throws its ArchiveError.
std::string readFile(const std::string& path);

// Called with each block of a file in turn; false stops the read.
using BlockScanner = std::function<bool(std::string_view block)>;

// Reads a whole file block by block into one buffer that each block replaces,
// so that `scan` sees every byte once while it is still in the cache and
// nothing is kept; a file inside a data archive comes as one block. Opens
// and fails as readFile does.
void scanFile(const std::string& path, const BlockScanner& scan);

// Reads at most `maxBytes` from the start of a file; fewer when it is shorter.
std::string readFileHead(const std::string& path, std::size_t maxBytes);

// The size of a file in bytes (inside an archive: its unpacked size, from the
// archive's directory), without reading it. Throws Error with the texts of
// ioErrorText; a folder counts as access denied.
std::uint64_t fileSize(const std::string& path);

// What a path names on disk, a symbolic link followed: nothing (also a link
// that leads nowhere), a regular file, a folder, or anything else (a device,
// a pipe).
enum class EntryKind { Missing, File, Folder, Other };

// What `path` names on disk (never inside an archive); nothing when it cannot
// be asked.
EntryKind entryKind(const std::string& path);

// One pass over the entries of a folder on disk (one inside an archive has
// none) that reads the start of files among them, for listings of many
// files: the entries of `directory` + separator in the system's order ("." and
// ".." left out), and each read gives the bytes or throws the error that
// readFileHead of `directory` + separator + name gives. It costs less per
// file where the system allows: on POSIX the folder is opened once, each file
// by its name in it, and the entry's type spares a status call; on Windows a
// folder of any path length is listed. A folder that cannot be read has no
// entries.
class FolderScan {
  public:
    explicit FolderScan(const std::string& directory);
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    // The next entry's name, or null after the last; valid until the next call.
    const std::string* next();

    // What the entry that next gave last is, a link followed.
    EntryKind kind();

    // Replaces `bytes` with at most `maxBytes` from the start of the entry
    // that next gave last; reusing `bytes` spares an allocation per file.
    void readHead(std::size_t maxBytes, std::string& bytes);

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// What a replacement expects to find at its target just before it renames
// its new file into place: the bytes the target was read with, or no file
// there at all. The target is checked under its FileLock; anything else fails
// with StaleFileError and the target is left as it is, so that of two
// programs that edit one file at once the second is told rather than writing
// over the first's edit. A target expected to be absent is put in place by a
// rename that refuses to replace a file.
struct FileExpectation {
    std::optional<std::string> bytes;
};

// Throws StaleFileError unless the file at `path` holds what `expected`
// says. The replacements call it under the target's FileLock; a caller that
// takes back what it wrote calls it with what it wrote.
void checkFileExpectation(const std::string& path, const FileExpectation& expected);

// Replaces the content of `path` with `bytes` without ever leaving a partial
// file: the data go to a temporary file in the same directory, which is renamed
// over the target only when complete, keeping the target's permission bits,
// owner and group (its attributes on Windows). A target without write
// permission, or marked read-only, fails with "File access denied" and is left
// alone (also for a superuser, who could otherwise write it). A target that
// exists and is neither a regular file nor a folder (a device, a pipe), or
// whose name Windows keeps for a device (CON, NUL, COM1, ...), fails with "Not
// a regular file" before anything is opened; a name the system cannot hold
// fails as checkFileName says. The temporary file's name is cut to fit the
// system's limit of 255 characters a name. A path inside a data archive is
// refused with a FileError naming the archive.
// With `expected`, the target is checked as FileExpectation says.
void writeFileSafely(const std::string& path, std::string_view bytes,
                     const FileExpectation* expected = nullptr);

// A file replaced in two steps, so that many replacements share one sync of
// the disk instead of one each: the constructor writes the bytes to a
// temporary file beside the target, with the checks and errors of
// writeFileSafely, but does not sync it; replace() renames it over the target,
// which syncFileSystems of the target must have made durable first. Dropped
// unreplaced, the temporary file is removed and the target left alone.
class PreparedFile {
  public:
    PreparedFile(const std::string& path, std::string_view bytes);
    ~PreparedFile();
    PreparedFile(PreparedFile&&) noexcept;
    PreparedFile& operator=(PreparedFile&&) noexcept;

    const std::string& path() const { return m_path; }
    // With `expected`, the target is checked as FileExpectation says.
    void replace(const FileExpectation* expected = nullptr);

    struct State; // each platform's own

  private:
    std::string m_path;
    // Freed by the platform's code, which alone knows the state.
    std::unique_ptr<State, void (*)(State*)> m_state;
};

// Puts on the disk, with one call per file system, what was written to the
// files at `paths` (prepared ones among them). Throws FileError naming the
// first path of a file system that fails.
void syncFileSystems(const std::vector<std::string>& paths);

// Removes the file at `path` (one the program wrote and takes back); throws
// FileError with the texts of ioErrorText. A path inside an archive is refused
// as writeFileSafely refuses it.
void removeFile(const std::string& path);

// The temporary files that replacements in `folder` left behind when their
// program was killed or lost power before the rename: names of this
// program's own making (on POSIX ".<name>.pw-<pid>-XXXXXX", on Windows
// "<name>.pw-<pid>-<n>.tmp") whose program no longer runs on this machine,
// and those of the older naming without a process number once they are an
// hour old. Paths, in the folder's order; none when it cannot be listed.
std::vector<std::string> leftoverTemporaryFiles(const std::string& folder);

// Throws FileError "The name contains a character that is not allowed: <c>"
// when the last part of `path` holds a character the system refuses in a
// name (a zero byte anywhere on every system; on Windows also < > : " | ? *
// and control characters). A control character is shown as U+00XX. Reads,
// writes and removals check their path so before they reach the system.
void checkFileName(const std::string& path);

// Whether Windows takes the file name `name` for a device whatever its
// folder: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-COM9 and LPT0-LPT9 (also
// with a superscript 1, 2 or 3), in any letter case, followed or not by
// spaces and an extension ("nul.pro"). False everywhere for other names.
bool isWindowsDeviceName(std::string_view name);

#ifdef _WIN32
// The form of `path` that the program hands to the wide API: the UTF-16 path
// as it is while short, and once its absolute form reaches 248 characters
// (where Windows would refuse the plain one, folders first) that absolute
// form behind "\\?\", or "\\?\UNC\" for a network path.
std::wstring windowsPath(const std::string& path);
#endif

// What tells one file on disk from another, whatever path names it: equal
// for two paths of the same file (links followed, "./" or letter case where
// the system ignores it), different for two files. Nothing when `path` names
// no file or folder on disk (also inside an archive).
std::optional<std::string> fileIdentity(const std::string& path);

// The name to open for `path`: `path` itself when it exists, otherwise the
// entry of the same directory whose name equals its file name ignoring ASCII
// case (game data ships PROTO.MSG as well as proto.msg), otherwise `path`.
// On Windows, whose file names ignore case already, always `path`.
std::string resolveFileName(const std::string& path);

} // namespace pw
