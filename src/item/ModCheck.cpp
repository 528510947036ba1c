/*
 * Compares prototype files with their list, their own headers and the game's text files, and turns
 * each mismatch into a ModProblem. The two public functions pick the record type, load the lists
 * and feed a Checker: item for each prototype file, leftover for each temporary one, then problems
 * once at the end. That order matters, because problems holds the list against the file names that
 * item gathered and then moves the collected problems out. The folder and the layered check differ
 * only in where files and lists come from and in how the record type is found.
 */
#include "item/ModCheck.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "item/ItemListing.h"
#include "item/ItemsList.h"
#include "item/LayeredListing.h"
#include "item/RecordType.h"
#include "text/Cp1252.h"
#include "text/NameKeys.h"

#include <algorithm>
#include <map>
#include <set>

namespace pw {

namespace {

// Every whole prototype (a creature's 416 bytes the longest) lies well inside
// this; a file that fills it is far too long whatever its real size.
constexpr std::size_t kCheckedHead = 4096;

// The game's elevators, and the stops each has.
constexpr int kElevators = 24;
constexpr int kElevatorLevels = 4;

std::string quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A name the list gives, in the messages' UTF-8: the list holds the game's code page.
std::string quoteListed(std::string_view name) {
    return quote(cp1252ToUtf8(name));
}

// The folder's list: its name as the folder spells it (problems name it so)
// and the names its lines give.
struct ItemsListFile {
    std::string name;
    std::vector<std::string> names;
};

// A weapon's projectile is a critter or a misc object: line N of the list of
// proto/critters or proto/misc. Absent lists (a mod that keeps the game's)
// are not checked.
struct ProjectileLists {
    std::optional<ItemsListFile> critters;
    std::optional<ItemsListFile> misc;
};

bool namesLine(const std::vector<std::string>& names, std::int64_t line) {
    return line >= 1 && line <= static_cast<std::int64_t>(names.size()) &&
           !names[static_cast<std::size_t>(line - 1)].empty();
}

// The default stands for CritterLooks, the one other naming that checkNames treats as listed. A
// further listed naming there needs its own case here, or its problems would point to
// critters.lst.
std::string listFileOf(FieldNaming naming) {
    switch (naming) {
    case FieldNaming::GroundArt:
        return "items.lst of art/items";
    case FieldNaming::InventoryArt:
        return "inven.lst";
    default:
        return "critters.lst";
    }
}

// Collects the problems while the folder is read once.
class Checker {
  public:
    // The record and the namer are kept by reference and pointer, so both must outlive the
    // checker; a null namer turns the name checks off. The body reads m_list because the parameter
    // has been moved from by then.
    Checker(const RecordType& record, std::optional<ItemsListFile> list,
            ProjectileLists projectiles, FieldNamer* namer)
        : m_record(record), m_list(std::move(list)), m_projectiles(std::move(projectiles)),
          m_namer(namer) {
        if (!m_list)
            return;
        for (std::size_t i = 0; i < m_list->names.size(); ++i) {
            const std::string& name = m_list->names[i];
            if (!name.empty())
                m_lineOf.emplace(lowerAscii(name), static_cast<int>(i + 1));
        }
    }

    // The checks run from the outermost inwards: list, reading, emptiness, type, header size, then
    // single fields. Each early return guards the steps after it, which would otherwise read bytes
    // that are not there or take them for fields of the wrong type. When `error` is set, `bytes`
    // is not looked at.
    void item(const std::string& fileName, std::string_view bytes, const Error* error) {
        auto problem = [&](std::string field, std::string message) {
            m_fileProblems.push_back(
                {fileName, std::nullopt, std::move(field), std::move(message)});
        };
        const std::string key = lowerAscii(fileName);
        // Noted before any return, so that a file that cannot be read or is of another type still
        // counts as present when problems goes through the list.
        m_folderNames.insert(key);
        std::optional<int> line;
        // Without a list the line stays unset and nothing is reported here; problems then says
        // once that the list is missing, instead of once for each file. An unset line also
        // switches off the comparison of the ID further down.
        if (m_list) {
            if (auto found = m_lineOf.find(key); found != m_lineOf.end())
                line = found->second;
            else
                problem({}, m_list->name + " does not name it: the game will not load it");
        }
        if (error) {
            problem({}, std::string("cannot be read: ") + error->what());
            return;
        }
        const RecordType& record = m_record;
        if (bytes.empty()) {
            problem({}, "is empty");
            return;
        }
        // Byte 0 says what the game takes the file for, wherever it lies.
        if (const RecordType* type = findRecordType(bytes); type != &record) {
            // The cast keeps bytes above 127 positive where char is signed: 0xFF reads as 255, not
            // -1.
            const std::string byte0 = std::to_string(static_cast<unsigned char>(bytes[0]));
            problem("type", (type ? "byte 0 is " + byte0 + ": it is " + withArticle(type->noun)
                                  : "byte 0 is " + byte0 + ", the type of no prototype") +
                                ", in a folder of " + std::string(record.gameFolder));
            return;
        }
        // The selector and the ID are read from the header, so nothing past this point may run on
        // a shorter file. For a type without kinds, the message words this size as that of the
        // whole record.
        if (bytes.size() < static_cast<std::size_t>(record.headerSize())) {
            problem({},
                    "has " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                        std::to_string(record.headerSize()) + " of " +
                        (record.hasKinds() ? std::string("the header") : withArticle(record.noun)));
            return;
        }
        // Types are told apart by address, so m_record has to refer to the shared record object
        // and not to a copy of it.
        if (&record != &kItemRecord) {
            prototype(bytes, line, problem);
            return;
        }
        // Cast to an unsigned type, a negative kind becomes a huge number, so one comparison
        // catches both ends of the range. An unknown kind does not end the checks, as the header
        // fields can still be read.
        const int kind = record.selector(bytes);
        if (static_cast<std::size_t>(kind) >= record.kinds.size())
            problem("kind", "kind code " + std::to_string(kind) +
                                " is none of the seven kinds (0 armor ... 6 key)");
        // A kind without a block has no full size to compare with. Only files that are too short
        // are reported here; bytes beyond the block pass, unlike in prototype, where the size has
        // to fit.
        if (record.blockOf(kind)) {
            const auto needed = static_cast<std::size_t>(record.fullSize(kind));
            if (bytes.size() < needed)
                problem({}, "has " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                                std::to_string(needed) + " of the header and the " +
                                std::string(record.kindLabel(kind)) + " block");
        }
        const auto itemId = readFieldValue(bytes, fieldSpec(FieldId::ItemId));
        if (line && itemId != *line)
            problem("itemId", "item ID " + std::to_string(itemId) + ", but " + m_list->name +
                                  " names the file on line " + std::to_string(*line));
        checkDefaultAmmo(bytes, problem);
        checkProjectile(bytes, problem);
        if (m_namer)
            checkNames(bytes, problem);
    }

    // A temporary file that a save cut short left in the folder.
    void leftover(const std::string& fileName) {
        // The name does not go into m_folderNames, so a leftover does not count as the file that a
        // list line asks for.
        m_fileProblems.push_back({fileName,
                                  std::nullopt,
                                  {},
                                  "a temporary file left by a save that was cut short; the next "
                                  "save into this folder removes it"});
    }

    // To be called once, after the last item and leftover: it moves the file problems out, and a
    // second call would find them in a moved-from state.
    std::vector<ModProblem> problems() {
        std::vector<ModProblem> result;
        // With no list there is no spelling of its name to quote, so the record's own name for it
        // is used.
        if (!m_list) {
            result.push_back(
                {std::string(m_record.listFile),
                 std::nullopt,
                 {},
                 "missing: the game loads no " + std::string(m_record.noun) + " of this folder"});
        } else {
            std::set<std::string> seen;
            for (std::size_t i = 0; i < m_list->names.size(); ++i) {
                const std::string& name = m_list->names[i];
                if (name.empty())
                    continue;
                const std::string key = lowerAscii(name);
                const int line = static_cast<int>(i + 1);
                auto problem = [&](std::string message) {
                    result.push_back({m_list->name, line, {}, std::move(message)});
                };
                if (!seen.insert(key).second)
                    problem("names " + quoteListed(name) + " again, first named on line " +
                            std::to_string(m_lineOf.at(key)));
                else if (!m_folderNames.contains(key))
                    problem("names " + quoteListed(name) + ", which is not in the folder");
            }
        }
        // The folder's order is the file system's; sorted, a report reads the same
        // on every machine.
        std::stable_sort(m_fileProblems.begin(), m_fileProblems.end(),
                         [](const ModProblem& a, const ModProblem& b) { return a.file < b.file; });
        // The list's problems are already in the result in line order, so the files' problems
        // follow them. The stable sort has kept the problems of one file in the order the checks
        // found them.
        result.insert(result.end(), std::make_move_iterator(m_fileProblems.begin()),
                      std::make_move_iterator(m_fileProblems.end()));
        return result;
    }

  private:
    // The checks of a prototype of the other types: its kind, its size, its
    // ID against its line, and with names its text, art, head and AI packet,
    // each where its text file is there.
    template <class Problem>
    void prototype(std::string_view bytes, std::optional<int> line, Problem& problem) {
        // Relies on item having made sure that the header is there. Problems found here do not
        // stop the later checks, so one file can be reported for its size, its ID and its names
        // together.
        const RecordType& record = m_record;
        const int code = record.selector(bytes);
        // An unknown subtype has no full size, so the size is checked only in the other branch.
        // The last number shown is one less than the count: six subtypes read as 0 to 5.
        if (record.hasKinds() && !record.blockOf(code)) {
            problem(std::string(fieldSpec(*record.kindField).name),
                    "subtype " + std::to_string(code) + " is none of the " +
                        std::to_string(record.kinds.size()) + " (0 " +
                        std::string(record.kinds.front().label) + " ... " +
                        std::to_string(record.kinds.size() - 1) + " " +
                        std::string(record.kinds.back().label) + ")");
        } else if (!record.isWholeSize(code, bytes.size())) {
            const int full = record.fullSize(code);
            const std::string what = record.hasKinds() ? withArticle(record.kindLabel(code)) + " " +
                                                             std::string(record.noun)
                                                       : withArticle(record.noun);
            // At most kCheckedHead bytes were read, so a file that fills them may be longer and is
            // given as "4096 bytes or more". The second size leaves out the tail: for a creature,
            // 416 bytes in full or 412 without it.
            problem({},
                    "has " + std::to_string(bytes.size()) +
                        (bytes.size() >= kCheckedHead ? " bytes or more" : " bytes") + ", but " +
                        what + " has " + std::to_string(full) +
                        (record.tailSize > 0 ? " (or " + std::to_string(full - record.tailSize) +
                                                   " in files of the first game)"
                                             : std::string()));
        }
        const FieldSpec& idField = fieldSpec(record.idField);
        const auto id = readFieldValue(bytes, idField);
        if (line && id != *line)
            problem(std::string(idField.name), "ID " + std::to_string(id) + ", but " +
                                                   m_list->name + " names the file on line " +
                                                   std::to_string(*line));
        // Placed before the return for a missing namer, since the limits are constants and need no
        // text file.
        checkElevator(bytes, problem);
        if (!m_namer)
            return;
        const TextFilePaths& paths = m_namer->paths();
        // A text file that is not there means no check rather than a problem, so a folder can be
        // checked without the whole set. Only a file counts; a folder of that name is taken as
        // absent.
        auto there = [](const std::string& path) {
            return pathKind(resolveFileName(path)) == PathKind::File;
        };
        const auto textId =
            static_cast<std::int32_t>(readFieldValue(bytes, fieldSpec(record.textIdField)));
        // messagePath is a pointer to a member, which picks this record type's own message file
        // out of the shared paths. The presence test comes first so that the namer is not asked
        // for a name from an absent file.
        if (there(paths.*record.messagePath) && m_namer->recordName(record, textId).empty())
            problem(std::string(fieldSpec(record.textIdField).name),
                    "text ID " + std::to_string(textId) + " has no name in " +
                        std::string(record.messageFile));
        for (const FieldSpec& field : record.fields) {
            if (!record.has(bytes, field))
                continue;
            const auto value = readFieldValue(bytes, field);
            if (field.naming == FieldNaming::Art || field.naming == FieldNaming::HeadArt) {
                // Art numbers belong to the list of the record's own type, while head art uses the
                // one heads.lst whatever the type.
                const std::string& list =
                    field.naming == FieldNaming::Art ? paths.*record.artList : paths.headsLstFile;
                // -1 is no picture.
                if (value == -1 || !there(list) || m_namer->nameOf(field, bytes))
                    continue;
                problem(std::string(field.name), "number " + std::to_string(value) + " (line " +
                                                     std::to_string(value & 0xFFF) +
                                                     ") is beyond " + fileNameOf(list));
            } else if (field.naming == FieldNaming::AiPacket) {
                // A namer result without a value means that no section has this packet number. A
                // missing ai.txt is passed over before the namer is asked.
                if (!there(paths.aiTxtFile) || m_namer->nameOf(field, bytes))
                    continue;
                problem(std::string(field.name), "packet " + std::to_string(value) +
                                                     " is the packet_num of no section of " +
                                                     fileNameOf(paths.aiTxtFile));
            }
        }
    }

    // An elevator's type picks one of the game's elevators and its level a
    // stop of it; a number outside them leads nowhere.
    template <class Problem> void checkElevator(std::string_view bytes, Problem& problem) {
        struct Limit {
            FieldId field;
            const char* what;
            int count;
            std::string numbers; // what the numbers 0 to count - 1 are
        };
        // Both fields go through the same loop, so a limit and its wording are changed here alone.
        // Each count is one past the highest number allowed.
        const Limit limits[] = {
            {FieldId::ElevatorType, "type", kElevators,
             "the game's " + std::to_string(kElevators) + " elevators"},
            {FieldId::ElevatorLevel, "level", kElevatorLevels, "an elevator's levels"},
        };
        for (const Limit& limit : limits) {
            const FieldSpec& field = fieldSpec(limit.field);
            // The loop runs for each type that comes through prototype, so a type without elevator
            // fields is passed over here before anything is read from its bytes.
            if (!m_record.owns(field) || !m_record.has(bytes, field))
                continue;
            const auto value = readFieldValue(bytes, field);
            const std::string number =
                std::string("elevator ") + limit.what + " " + std::to_string(value);
            // With 24 elevators the range reads 0-23, so 24 is the first number beyond it.
            // Negative numbers get a wording of their own, as "beyond" would not describe them.
            const std::string range = "0-" + std::to_string(limit.count - 1);
            if (value < 0)
                problem(std::string(field.name),
                        number + " is negative: " + limit.numbers + " are " + range);
            else if (value >= limit.count)
                problem(std::string(field.name),
                        number + " is beyond " + limit.numbers + " (" + range + ")");
        }
    }

    // Looks for the last separator of either kind, so a/b.lst and a\b.lst both give b.lst; a path
    // without one is returned whole.
    static std::string fileNameOf(const std::string& path) {
        const auto cut = path.find_last_of("/\\");
        return cut == std::string::npos ? path : path.substr(cut + 1);
    }

    template <class Problem> void checkDefaultAmmo(std::string_view bytes, Problem& problem) {
        const FieldSpec& ammo = fieldSpec(FieldId::AmmoDefault);
        // The default ammunition is an item ID, and so a line number of this same folder's list.
        // With no list there is nothing to hold it against.
        if (!m_list || !itemHasField(bytes, ammo))
            return;
        const auto id = readFieldValue(bytes, ammo);
        // -1 and the no-ammunition number stand for none.
        if (id == -1 || isNoAmmoId(std::to_string(id)))
            return;
        if (!namesLine(m_list->names, id))
            problem(std::string(ammo.name),
                    "ammunition item " + std::to_string(id) + " is no line of " + m_list->name);
    }

    template <class Problem> void checkProjectile(std::string_view bytes, Problem& problem) {
        const FieldSpec& file = fieldSpec(FieldId::ProjectileFile);
        const FieldSpec& id = fieldSpec(FieldId::ProjectileId);
        if (!itemHasField(bytes, id))
            return;
        // Points at one of the member lists instead of copying it. Each case of the switch sets it
        // or returns, which the dereference after the switch depends on; a new ProjectileFile
        // value needs a case that does the same.
        const std::optional<ItemsListFile>* list = nullptr;
        std::string_view what;
        switch (projectileFileOf(static_cast<int>(readFieldValue(bytes, file)))) {
        case ProjectileFile::ProCrit:
            list = &m_projectiles.critters;
            what = "critter ";
            break;
        case ProjectileFile::ProMisc:
            list = &m_projectiles.misc;
            what = "misc object ";
            break;
        case ProjectileFile::None:
            return;
        }
        // This tests the optional behind the pointer, not the pointer: a list that was not found
        // leaves the projectile unchecked.
        if (!*list)
            return;
        const auto value = readFieldValue(bytes, id);
        if (!namesLine((*list)->names, value))
            problem(std::string(id.name),
                    std::string(what) + std::to_string(value) + " is no line of " + (*list)->name);
    }

    // Unlike prototype, this does not ask first whether the text files are there, so an error from
    // the namer passes out through item and ends the whole check.
    template <class Problem> void checkNames(std::string_view bytes, Problem& problem) {
        const auto textId =
            static_cast<std::int32_t>(readFieldValue(bytes, fieldSpec(FieldId::TextId)));
        if (m_namer->itemName(textId).empty())
            problem("textId", "text ID " + std::to_string(textId) + " has no name in " +
                                  std::string(kItemRecord.messageFile));
        for (const FieldSpec& field : kItemRecord.fields) {
            // Two groups of fields are checked and the rest passed over: numbers that pick a line
            // of a list file, and calibres, whose names come from proto.msg. They differ in what
            // counts as no name.
            const bool listed = field.naming == FieldNaming::GroundArt ||
                                field.naming == FieldNaming::InventoryArt ||
                                field.naming == FieldNaming::CritterLooks;
            const bool calibre =
                field.naming == FieldNaming::Calibre || field.naming == FieldNaming::CalibreList;
            if ((!listed && !calibre) || !itemHasField(bytes, field))
                continue;
            // In a Low24 field all bits set reads as 16777215 (0xFFFFFF), elsewhere as -1, hence
            // the two tests further on. Calibres have no such exception.
            const auto value = readFieldValue(bytes, field);
            // All bits set is how items say "no picture".
            if (listed &&
                (value == -1 || (field.coding == FieldCoding::Low24 && value == 0xFFFFFF)))
                continue;
            // For a list field only a missing result is a problem, since it means the number is
            // past the end; an empty name is let through. For a calibre an empty name is as bad as
            // none.
            auto name = m_namer->nameOf(field, bytes);
            if (listed && !name)
                problem(std::string(field.name), "number " + std::to_string(value) + " is beyond " +
                                                     listFileOf(field.naming));
            else if (calibre && (!name || name->empty()))
                problem(std::string(field.name),
                        "calibre " + std::to_string(value) + " has no name in proto.msg");
        }
    }

    const RecordType& m_record;
    std::optional<ItemsListFile> m_list;
    ProjectileLists m_projectiles;
    FieldNamer* m_namer;
    std::map<std::string, int> m_lineOf; // lower-case name: the first line naming it
    std::set<std::string> m_folderNames; // lower case
    // Kept apart from the list's problems so that they can be sorted by file and then put after
    // them.
    std::vector<ModProblem> m_fileProblems;
};

// The list at `path`, named in problems as `name`.
ItemsListFile listFileAt(const std::string& path, std::string name) {
    return {std::move(name), itemsListNames(readItemsList(path))};
}

// Takes the name from the last part of the path, so problems show the list as the path spells it.
ItemsListFile listFileAt(const std::string& path) {
    const auto cut = path.find_last_of("/\\");
    return listFileAt(path, cut == std::string::npos ? path : path.substr(cut + 1));
}

// The proto folders beside the items folder whose lists projectiles index.
constexpr std::string_view kCritterProtos = "critters";
constexpr std::string_view kMiscProtos = "misc";

std::string protoListName(std::string_view folder) {
    return std::string(folder) + ".lst";
}

// The path from the game's root: "critters" gives proto/critters/critters.lst. siblingList uses it
// only to name the list in messages, layeredList also to look it up.
std::string protoListPath(std::string_view folder) {
    return "proto/" + std::string(folder) + "/" + protoListName(folder);
}

// The list of the proto folder `folder` beside `itemsDirectory`, on disk or
// in the same archive.
std::optional<ItemsListFile> siblingList(const std::string& itemsDirectory,
                                         std::string_view folder) {
    std::string parent = itemsDirectory;
    // Trailing separators go first, or the cut below would fall at the very end and the search
    // would stay inside the items folder. For data/proto/items/ the parent is data/proto/, and the
    // list is looked for in its critters folder.
    while (!parent.empty() && (parent.back() == '/' || parent.back() == '\\'))
        parent.pop_back();
    const auto cut = parent.find_last_of("/\\");
    // A bare folder name shows no parent, so there is no sibling to look in and projectiles of
    // that list go unchecked.
    if (cut == std::string::npos)
        return std::nullopt;
    const std::string path =
        parent.substr(0, cut + 1) + std::string(folder) + kPathSeparator + protoListName(folder);
    if (pathKind(path) != PathKind::File)
        return std::nullopt;
    return listFileAt(path, protoListPath(folder));
}

std::optional<ItemsListFile> layeredList(const GameLayers& layers, std::string_view folder) {
    if (auto found = layers.find(protoListPath(folder)))
        return listFileAt(found->path, protoListPath(folder));
    return std::nullopt;
}

// The type whose records a folder holds: by its name, else by the list it
// holds of another type than items; items without either.
const RecordType& folderType(const std::string& directory) {
    // The name decides before any list does, so a folder named for its type keeps that type even
    // with another type's list in it.
    if (const RecordType* named = recordTypeOfFolder(directory))
        return *named;
    // Items are left out because they are the fallback anyway. A folder without a telling name
    // that holds both items.lst and critters.lst therefore counts as creatures, and among several
    // other lists the first in the order of recordTypes wins.
    for (const RecordType* record : recordTypes())
        if (record != &kItemRecord && listIn(directory, record->listFile))
            return *record;
    return kItemRecord;
}

} // namespace

std::vector<ModProblem> checkItemsFolder(const std::string& directory, FieldNamer* namer) {
    // Comes first so that a folder that is not there is an error, not a report of a missing list.
    requireFolder(directory);
    const RecordType& record = folderType(directory);
    std::optional<ItemsListFile> list;
    if (auto found = listIn(directory, record.listFile))
        list = listFileAt(*found);
    Checker checker(record, std::move(list),
                    {siblingList(directory, kCritterProtos), siblingList(directory, kMiscProtos)},
                    namer);
    // A file that cannot be read arrives with its error and becomes one problem, while the others
    // are still checked. item copies what it needs into its messages and keeps no view of the
    // head.
    readItemHeads(directory, kCheckedHead,
                  [&](std::string&& fileName, std::string_view head, const Error* error) {
                      checker.item(fileName, head, error);
                      return true;
                  });
    for (const auto& path : leftoverTemporaryFiles(directory))
        checker.leftover(fromFsPath(toFsPath(path).filename()));
    return checker.problems();
}

std::vector<ModProblem> checkLayeredItemsFolder(const GameLayers& layers,
                                                std::string_view gameFolder, FieldNamer* namer) {
    auto files = layeredItemFiles(layers, gameFolder);
    if (!files)
        throw Error("Cannot open folder " + quote(gameFolder) + ". No layer of the game holds it");
    // Only the folder's name is asked here; unlike folderType, no list is searched for, and a name
    // that tells nothing means items.
    const RecordType* named = recordTypeOfFolder(gameFolder);
    const RecordType& record = named ? *named : kItemRecord;
    std::optional<ItemsListFile> list;
    if (auto found = layers.find(std::string(gameFolder) + "/" + std::string(record.listFile)))
        list = listFileAt(found->path);
    Checker checker(record, std::move(list),
                    {layeredList(layers, kCritterProtos), layeredList(layers, kMiscProtos)}, namer);
    for (const auto& layered : *files) {
        std::string head;
        // Only the read stands inside the try. An Error thrown by item, such as the namer's for a
        // text file, is thus not taken for an unreadable prototype but leaves the function. The
        // caught error lives only as long as the handler, which is enough because item copies its
        // text.
        try {
            head = readItemHead(layered.file.path, kCheckedHead);
        } catch (const Error& e) {
            checker.item(layered.file.fileName, {}, &e);
            continue;
        }
        checker.item(layered.file.fileName, head, nullptr);
    }
    // Saves go to the top loose folder; what one cut short left lies there.
    if (layers.saveLayer())
        for (const auto& path : leftoverTemporaryFiles(layers.savePath(gameFolder)))
            checker.leftover(fromFsPath(toFsPath(path).filename()));
    return checker.problems();
}

} // namespace pw
