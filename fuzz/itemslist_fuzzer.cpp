// An items folder's list of arbitrary bytes, as check and new read it. check
// names only lines the list has; new (as a dry run) gives the item the ID
// after the list's last line and a file name that neither the list nor the
// folder holds, and writes nothing.
#include "FuzzSupport.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/ItemsList.h"
#include "item/ModCheck.h"
#include "item/NewItem.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        std::string weapon(122, '\0');
        weapon[3] = 1;
        weapon[35] = 3;
        std::string ammo(81, '\0');
        ammo[3] = 2;
        ammo[35] = 4;
        fuzz::putFile("items/00000001.pro", weapon);
        fuzz::putFile("items/00000002.pro", ammo);
        fuzz::putFile("items/00000003.PRO", ammo);
        fuzz::putFile("text/pro_item.msg", "{100}{}{Pistol}\r\n{300}{}{Taken}\r\n");
        return fuzz::scratchDir() + "/items";
    }();
    const std::string list(reinterpret_cast<const char*>(data), size);
    fuzz::putFile("items/items.lst", list);
    const auto names = pw::itemsListNames(list);

    try {
        for (const auto& problem : pw::checkItemsFolder(folder, nullptr))
            fuzz::check(!problem.line || (*problem.line >= 1 &&
                                          static_cast<std::size_t>(*problem.line) <= names.size()),
                        "check names a line the list does not have");
    } catch (const pw::Error&) {
        fuzz::fail("check failed on a folder that is there");
    }

    const std::string messages = fuzz::scratchDir() + "/text/pro_item.msg";
    const std::string before = fuzz::getFile(messages);
    try {
        const auto made =
            pw::createItem(fuzz::getFile(folder + "/00000001.pro"), "New", "Made here",
                           pw::folderNewItemPlaces(folder, messages), true);
        fuzz::check(made.id == static_cast<std::int64_t>(names.size()) + 1,
                    "a new ID other than the one after the list's last line");
        const std::string name = std::filesystem::path(made.file).filename().string();
        std::set<std::string> listed;
        for (const auto& listedName : names)
            listed.insert(pw::lowerAscii(listedName));
        fuzz::check(!listed.count(pw::lowerAscii(name)), "a new file the list names already");
        fuzz::check(!std::filesystem::exists(made.file), "a new file that is there already");
    } catch (const pw::Error&) {
        // a list too long for another ID
    }
    fuzz::check(fuzz::getFile(messages) == before, "a dry run of new wrote pro_item.msg");
    fuzz::check(fuzz::getFile(folder + "/items.lst") == list, "a dry run of new wrote the list");
    return 0;
}
