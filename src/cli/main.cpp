#include "cli/Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    // Items pass through pipes as bytes.
    std::ios::sync_with_stdio(false);
    return pw::cli::runCli(argc, argv, std::cin, std::cout, std::cerr);
}
