#pragma once

#include "common/FileIo.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

// A folder below a TempDir whose path is at least `length` characters long,
// made of nested folders of 100-character names (a name may have at most
// 255). The plain Windows API refuses such paths from 248 characters on, so
// they are made and removed through their long form; the destructor removes
// everything below the TempDir's first folder, which TempDir's own cleanup
// may not reach on Windows.
class LongFolder {
  public:
    LongFolder(const TempDir& dir, std::size_t length) {
        std::string path = dir.path();
        for (char letter = 'a'; path.size() < length; ++letter) {
            path += pw::kPathSeparator + std::string(100, letter);
            make(path);
            m_made.push_back(path);
        }
        m_path = path;
    }
    ~LongFolder() {
        if (!m_made.empty())
            clear(m_made.front());
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return pw::joinPath(m_path, name); }

    static void make(const std::string& path) {
#ifdef _WIN32
        CreateDirectoryW(pw::windowsPath(path).c_str(), nullptr);
#else
        ::mkdir(path.c_str(), 0777);
#endif
    }

  private:
    // Removes what `folder` holds, then the folder.
    static void clear(const std::string& folder) {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        pw::FolderScan scan(folder);
        while (const std::string* name = scan.next())
            (scan.kind() == pw::EntryKind::Folder ? folders : files)
                .push_back(pw::joinPath(folder, *name));
        for (const auto& sub : folders)
            clear(sub);
        for (const auto& file : files) {
            try {
                pw::removeFile(file);
            } catch (const pw::Error&) {
            }
        }
        try {
            pw::removeFile(folder);
        } catch (const pw::Error&) {
        }
    }

    std::string m_path;
    std::vector<std::string> m_made;
};
