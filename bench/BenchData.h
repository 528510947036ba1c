#pragma once

#include <string>

namespace pw::bench {

// A generated game folder for the benchmarks: `items` holds 10,000 item files
// of mixed kinds, `msgFile` a pro_item.msg of about 1 MiB naming every one.
// The content is the same on every run; the folder is removed at exit.
struct BenchData {
    std::string root;
    std::string items;
    std::string msgFile;
    std::size_t itemCount = 0;
};

const BenchData& benchData();

} // namespace pw::bench
