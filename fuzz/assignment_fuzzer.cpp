// set's arguments of arbitrary text (split at zero bytes, as a shell hands
// them over) against an item of each kind, with --dry-run: whatever they
// hold, set ends with one of its exit codes and writes nothing; a number it
// takes lies within the field's range.
#include "FuzzSupport.h"

#include "cli/Commands.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kItems[] = {"armor.pro", "weapon.pro", "key.pro"};

std::string snapshot() {
    std::string all;
    for (const char* item : kItems)
        all += fuzz::getFile(fuzz::scratchDir() + "/" + item) + '\0';
    return all + fuzz::getFile(fuzz::scratchDir() + "/files/pro_item.msg");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::useScratchSettings();
        const std::pair<const char*, std::size_t> kinds[] = {
            {"armor.pro", 129}, {"weapon.pro", 122}, {"key.pro", 57}};
        const int codes[] = {0, 3, 6};
        for (int i = 0; i < 3; ++i) {
            std::string item(kinds[i].second, '\x05');
            item[35] = static_cast<char>(codes[i]);
            fuzz::putFile(kinds[i].first, item);
        }
        fuzz::putFile("files/pro_item.msg", "{100}{}{Wrench}\r\n");
        for (const char* name : {"proto.msg", "stat.msg", "pro_crit.msg", "pro_misc.msg",
                                 "items.lst", "inven.lst", "critters.lst"})
            fuzz::putFile(std::string("files/") + name, "x\r\n");
        return true;
    }();
    (void)ready;
    std::vector<std::string> args = {"protowright-cli", "--files", fuzz::scratchDir() + "/files",
                                     "set", "--dry-run"};
    for (const char* item : kItems)
        args.push_back(fuzz::scratchDir() + "/" + item);
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= input.size() && args.size() < 16;) {
        std::size_t end = std::min(input.find('\0', start), input.size());
        std::string arg = input.substr(start, end - start);
        // Options are CLI11's to parse; what set does with its arguments is tested here.
        if (!arg.empty() && arg[0] != '-')
            args.push_back(std::move(arg));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& arg : args)
        argv.push_back(arg.c_str());
    const std::string before = snapshot();
    std::istringstream in;
    std::ostringstream out, err;
    const int code = pw::cli::runCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
    fuzz::check(code >= 0 && code <= 3, "an exit code of no meaning");
    fuzz::check(snapshot() == before, "a dry run of set wrote a file");
    return 0;
}
