#pragma once

#include "cli/Commands.h"
#include "item/RecordEdit.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pw {
class FieldNamer;
}

// What the commands share.
namespace pw::cli {

std::string quoted(const std::string& path);

// Where the item an argument names is read: the argument itself, or with
// --game the file of the top layer that has it. Throws Error("Cannot open
// file \"<argument>\". No layer of the game holds it").
std::string itemPath(const Context& context, const std::string& argument);

// Where a save of the item an argument names goes: the argument itself, or
// with --game its path in the top loose folder.
std::string itemSavePath(const Context& context, const std::string& argument);

// The bytes of a whole record file (readItemFile) of any type, which byte 0
// names (recordTypeOf gives it); a read error names the file: "Cannot open
// file \"<path>\". <reason>", and so do recordTypeOf's errors.
std::string readItem(const std::string& path);
// The same without the size check: a file shorter than a header too.
std::string readItemBytes(const std::string& path);

// The item files an argument names: itself, or the items of the folder it
// names (with --game a folder inside the game) in the open window's order;
// an item of the folder that cannot be read goes to `onError`. Throws Error
// naming a folder that cannot be listed.
std::vector<std::string> itemFilesOf(const Context& context, const std::string& argument,
                                     const std::function<void(const std::string&)>& onError);

// What the file at `path` holds now, for an edit's expectOnDisk: nothing
// when no regular file is there (or for "-" and paths inside an archive).
std::optional<std::string> bytesOnDisk(const std::string& path);

// Opens the record an argument names for an edit (read as itemPath, saved to
// itemSavePath), with the errors of readItem.
RecordEdit openItem(const Context& context, const std::string& argument);

// The bytes of a record file, or of standard input for "-", checked as
// readItem's and with its errors.
std::string readInput(const Context& context, const std::string& path);
// The bytes of a dump or a CSV, or of standard input for "-"; errors as
// readItem's.
std::string readDocument(const Context& context, const std::string& path);

// A file's path as a dump or a CSV holds it: "%" as "%25" and each byte that
// is not part of valid UTF-8 as "%XX", so that any name survives as text.
std::string escapeFileName(std::string_view path);
// The path back; "%" followed by anything but two hexadecimal digits stays.
std::string unescapeFileName(std::string_view text);
// A path read from the document at `document`: relative ones are taken from
// the document's folder (not for "-" or a path inside the game).
std::string besideDocument(const Context& context, const std::string& document,
                           const std::string& path);

// An item edit of a batch, with the line that reports it.
struct PlannedEdit {
    std::string file; // as the user named it
    RecordEdit edit;
    std::string report;  // the line once written ("<file>: price 40 -> 41"); may be empty
    std::string changes; // for a dry run: " price 40 -> 41 ..." after the file's name
    std::string place;   // where it was asked for, in messages; the quoted file when empty
};

// Takes out of `edits` every edit whose file another one writes too (the
// same file however named: "./", letter case where the system ignores it,
// links), the first one among them included, and names each on err with the
// place of the first: "<place> names the same file as <first place>; neither
// is written". Returns whether it took any out.
bool dropDuplicates(Context& context, std::vector<PlannedEdit>& edits);

// Writes the edits as one batch (BatchCommit: the item files with one sync
// of the disk, pro_item.msg once; an edit's item file and texts together or
// not at all) and one line per file written; each failure named on err. With
// dryRun, writes nothing and shows what each would change. Returns
// kSomeFailed when one failed, kNothingChanged when none would change a file,
// else kDone.
int writeBatch(Context& context, std::vector<PlannedEdit>& edits, bool failedBefore);

// " <field> <old> -> <new>" for every field whose number differs; a field the
// file did not hold (a new or damaged file) as " <field> <new>".
std::string describeChanges(const RecordEdit& edit);

// Warns on err about each field of the edit whose new number its list has no
// entry for; the value is taken all the same.
void warnUnlisted(const Context& context, const RecordEdit& edit, FieldNamer& namer,
                  const std::string& file);

// The name every door gives a record's type ("type: critter"): no field of a
// table but byte 0, which no edit changes.
inline constexpr std::string_view kTypeName = "type";

// Whether some type's table has a field of that stable name (or of a name it
// had before).
bool isFieldName(std::string_view name);
// The stable names of a comma-separated list ("type" among them); throws
// Error naming one that no type has.
std::vector<std::string> fieldNames(const std::string& names);
// The field of that name in `record`'s table; Error("price is not a field of
// a critter") when its table has none.
const FieldSpec& fieldOf(const RecordType& record, std::string_view name);

// What follows a field's stable name in the header of the CSV column that
// shows the name beside its number ("material (name)"); import passes over it.
inline constexpr std::string_view kNameColumnSuffix = " (name)";

// Whether `text` names the kind of `code` of a record of `record`'s type
// ("Weapon", "weapon", "door", ...), ignoring case.
bool isKindLabel(const RecordType& record, std::string_view text, int code);

// The places of the commits of the command line: the message file of every
// type where the text files are, saved to the top loose folder with --game.
CommitPlaces commitPlaces(const Context& context);

} // namespace pw::cli
