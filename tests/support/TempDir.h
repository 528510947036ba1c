#pragma once

#include "common/FileIo.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

// A fresh directory under the system temp folder, removed with its content.
// Paths are the program's UTF-8 strings, joined with the platform's separator.
class TempDir {
  public:
    TempDir() {
        std::random_device random;
        auto base = std::filesystem::temp_directory_path();
        for (;;) {
            auto candidate = base / ("pw-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                m_path = pw::fromFsPath(candidate);
                break;
            }
        }
    }
    ~TempDir() {
        std::error_code ec;
        auto root = pw::toFsPath(m_path);
        // Read-only files and folders that a test left behind must go too.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // `name` may hold "/" between folders.
    std::string file(std::string name) const {
        for (char& c : name)
            if (c == '/')
                c = *pw::kPathSeparator;
        return m_path + pw::kPathSeparator + name;
    }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(pw::toFsPath(file(name)), std::ios::binary);
        out << bytes;
        return file(name);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(pw::toFsPath(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

  private:
    std::string m_path;
};
