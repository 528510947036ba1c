#pragma once

#include <string>

// The spelling a lookup that ignores case gives: the file's own where names
// are matched by the program, the one asked for where the system matches them.
inline std::string spelt(const std::string& onDisk, const std::string& asked) {
#ifdef _WIN32
    return asked;
#else
    (void)asked;
    return onDisk;
#endif
}
