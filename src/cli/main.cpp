#include "cli/Commands.h"
#include "cli/DescriptorOutput.h"

#include <csignal>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that goes away (| head) stops no batch half way: the writes to
    // it fail and are reported, and the batch's files are all written.
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef _WIN32
    ::_setmode(0, _O_BINARY); // items pass through pipes as bytes
#endif
    std::ios::sync_with_stdio(false);
    pw::cli::DescriptorOutput output(1);
    std::ostream out(&output);
    return pw::cli::runCli(argc, argv, std::cin, out, std::cerr);
}
