#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

// Stops the run as a finding: libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what) {
    if (!ok)
        fail(what);
}

// A private folder for the targets that go through files, removed at exit. It
// lies on /dev/shm where that exists, so that the fsync of every safe write
// costs nothing and a million runs take minutes, not hours.
inline const std::string& scratchDir() {
    static std::string dir;
    if (dir.empty()) {
        std::string base = "/dev/shm";
        if (::access(base.c_str(), W_OK) != 0) {
            const char* tmp = std::getenv("TMPDIR");
            base = tmp && *tmp ? tmp : "/tmp";
        }
        std::string pattern = base + "/pw-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fail("cannot create a scratch folder");
        dir = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    return dir;
}

// Makes the scratch folder the place where the settings are looked for, for
// targets that run the command line. (The working folder stays: libFuzzer
// reads its corpus by the paths it was given.)
inline void useScratchSettings() {
    ::setenv("XDG_CONFIG_HOME", (scratchDir() + "/config").c_str(), 1);
}

// Puts `bytes` into a file of the scratch folder (its folders made) with
// plain writes, not with the code under test.
inline std::string putFile(const std::string& name, std::string_view bytes) {
    std::string path = scratchDir() + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        fail("cannot create a scratch file");
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok)
        fail("cannot write a scratch file");
    return path;
}

inline std::string getFile(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        fail("cannot open a scratch file");
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

} // namespace fuzz
