#pragma once

#include <cstdio>
#include <string>

// What a shell command prints, standard output only (add 2>&1 for errors),
// and its exit status as pclose gives it (-1 when it could not be run).
struct ShellOutput {
    std::string text;
    int status = -1;
};

inline ShellOutput runShell(const std::string& command) {
    ShellOutput result;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.text.append(buffer, n);
        result.status = ::pclose(pipe);
    }
    return result;
}
