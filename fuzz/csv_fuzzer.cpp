// CSVs of arbitrary text imported with --dry-run over a folder of items and
// text files: whatever the CSV holds, nothing is written, and the command
// ends with one of its exit codes.
#include "FuzzSupport.h"

#include "cli/Commands.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

const char* const kFiles[] = {"items/a.pro", "items/b.pro", "files/pro_item.msg",
                              "files/proto.msg"};

std::string snapshot() {
    std::string all;
    for (const char* file : kFiles)
        all += fuzz::getFile(fuzz::scratchDir() + "/" + file) + '\0';
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::useScratchSettings();
        std::string weapon(122, '\0');
        weapon[35] = 3;
        weapon[7] = 100;
        std::string armor(129, '\0');
        armor[6] = 0x4e; // text ID 20000: no name yet
        fuzz::putFile("items/a.pro", weapon);
        fuzz::putFile("items/b.pro", armor);
        fuzz::putFile("files/pro_item.msg", "{100}{}{Wrench}\r\n{101}{}{Heavy.}\r\n");
        fuzz::putFile("files/proto.msg", "{103}{}{Copper}\r\n{307}{}{7mm}\r\n");
        for (const char* name :
             {"stat.msg", "pro_crit.msg", "pro_misc.msg", "items.lst", "inven.lst", "critters.lst"})
            fuzz::putFile(std::string("files/") + name, "x\r\n");
        return true;
    }();
    (void)ready;
    const std::string before = snapshot();
    // In the scratch folder, whose items its relative paths name.
    const std::string csv =
        fuzz::putFile("x.csv", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string files = fuzz::scratchDir() + "/files";
    const char* argv[] = {"protowright-cli", "--files",   files.c_str(), "import",
                          "--csv",           csv.c_str(), "--dry-run"};
    std::istringstream in;
    std::ostringstream out, err;
    const int code = pw::cli::runCli(7, argv, in, out, err);
    fuzz::check(code >= 0 && code <= 3, "an exit code of no meaning");
    fuzz::check(snapshot() == before, "a dry run of import wrote a file");
    return 0;
}
