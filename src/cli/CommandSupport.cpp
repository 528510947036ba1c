/*
 * Shared groundwork of the commands: it finds, reads and opens item files, describes their changes
 * and writes them as one batch. An argument becomes a path to read and a path to save, which
 * differ when the game's layers are in use, and openItem joins both in a RecordEdit. The edits of
 * a batch can be freed of duplicate targets by dropDuplicates and are then staged, written and
 * reported by writeBatch. A read that fails throws an Error naming the file, while writeBatch
 * reports each failure and carries on with the other edits.
 */
#include "cli/CommandSupport.h"

#include "cli/DescriptorOutput.h"

#include "common/Archive.h"
#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/BatchCommit.h"
#include "item/FieldNamer.h"
#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"
#include "text/Cp1252.h"

#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <unordered_map>

namespace pw::cli {

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Puts the reason of a failed open or write into words that fit the path. The comparison is with
// the exact text "Invalid filename": for "a/b.pro" it gives the folder "a", for a bare "b.pro" the
// folder ".".
std::string plainReason(const std::string& path, const std::string& reason) {
    if (reason == "Invalid filename") {
        std::string folder = fromFsPath(toFsPath(path).parent_path());
        return "The folder " + quoted(folder.empty() ? "." : folder) + " does not exist";
    }
    // A path inside an archive is no file of its own on the disk, so asking the file system about
    // it would tell nothing; the reason stands.
    if (findArchive(path))
        return reason;
    // The error_code form doesn't throw, which matters because this runs while another failure is
    // being reported. If the status can't be had, the given reason is returned.
    std::error_code ec;
    const auto status = std::filesystem::status(toFsPath(path), ec);
    if (status.type() == std::filesystem::file_type::directory)
        return "It is a folder";
    if (!ec && std::filesystem::exists(status) &&
        status.type() != std::filesystem::file_type::regular)
        return "It is not a regular file";
    return reason;
}

namespace {

// Reads `path` with `read`, a failure naming the file and saying in plain
// words what is wrong with it.
template <class Read> std::string readNamingFile(const std::string& path, Read read) {
    // A device or a pipe is refused by the read itself, before any byte is
    // read; plainReason then says what it is.
    try {
        // Both kinds of failure leave as a plain Error with the same opening, so callers have one
        // type to catch.
        return read(path);
    } catch (const FileError& e) {
        throw Error("Cannot open file " + quoted(path) + ". " + plainReason(path, e.what()));
    } catch (const ArchiveError& e) {
        // The archive's own message is kept as it is: the trouble lies in the archive, not in a
        // path that plainReason could look at.
        throw Error("Cannot open file " + quoted(path) + ". " + e.what());
    }
}

} // namespace

// Reads an item and has its type checked. The result of recordTypeOf is not used; the call is
// there so that bytes of no known type fail here, with the path at hand for the message.
std::string readItem(const std::string& path) {
    std::string bytes = readItemBytes(path);
    recordTypeOf(bytes, path);
    return bytes;
}

// The same read without the type check, for a caller that wants the bytes even of a damaged item.
std::string readItemBytes(const std::string& path) {
    return readNamingFile(path, [](const std::string& p) { return readItemFile(p); });
}

// Turns an argument into the path to read. With layers the argument is a path inside the game, and
// a file that no layer holds is an error here, before any read is tried.
std::string itemPath(const Context& context, const std::string& argument) {
    if (!context.layers)
        return argument;
    auto found = context.layers->find(argument);
    if (!found)
        throw Error("Cannot open file " + quoted(argument) + ". No layer of the game holds it");
    return std::move(found->path);
}

// Where a save of the argument goes. With layers this need not be the file that was read: an item
// found in an archive is saved in a loose folder.
std::string itemSavePath(const Context& context, const std::string& argument) {
    return context.layers ? context.layers->savePath(argument) : argument;
}

// Expands a folder into its item files and returns anything else unchanged, a missing file
// included, so that the later read reports it under the name the user gave.
std::vector<std::string> itemFilesOf(const Context& context, const std::string& argument,
                                     const std::function<void(const std::string&)>& onError) {
    bool folder = false;
    // "-" stands for standard input and is not looked up, even if something of that name exists.
    if (argument != "-") {
        if (context.layers) {
            const auto found = context.layers->find(argument);
            // A lookup that returns the layer's own path has found no single file in it, so that
            // result counts as a folder as well as a real folder on the disk does.
            folder = found && (pathKind(found->path) == PathKind::Folder ||
                               found->path == context.layers->layers()[found->layer].path);
        } else {
            folder = pathKind(argument) == PathKind::Folder;
        }
    }
    if (!folder)
        return {argument};
    ListingOptions options;
    // A file that can't be listed is passed to the caller in the same words a failed read uses.
    options.onError = [&](const std::string& path, const Error& e) {
        onError("Cannot open file " + quoted(path) + ". " + e.what());
        return true;
    };
    const auto listed = context.layers ? listLayeredFolder(*context.layers, argument, options)
                                       : listFolder(argument, options);
    std::vector<std::string> files;
    // With layers the names stay paths inside the game, joined with "/": "proto/items" and
    // "00000031.pro" give "proto/items/00000031.pro", which itemPath can look up again. Otherwise
    // they are joined as paths of the disk.
    for (const auto& item : listed)
        files.push_back(context.layers ? argument + "/" + item.fileName
                                       : joinPath(argument, item.fileName));
    return files;
}

// The present content of a save target, or nothing when there is no plain file to compare with:
// standard output, a path in an archive, a folder or a missing file.
std::optional<std::string> bytesOnDisk(const std::string& path) {
    if (path == "-" || findArchive(path) || pathKind(path) != PathKind::File)
        return std::nullopt;
    try {
        // One byte more than the largest item is enough to make an oversized file differ from any
        // item, without reading all of it.
        return readFileHead(path, kMaxItemFileSize + 1);
    } catch (const Error&) {
        return std::nullopt; // the write names what is wrong, if anything
    }
}

// Opens an item for changing. It is read from where it was found, but the edit carries the save
// path, so the commit writes there.
RecordEdit openItem(const Context& context, const std::string& argument) {
    const std::string path = itemPath(context, argument);
    std::string bytes = readItem(path);
    const std::string savePath = itemSavePath(context, argument);
    // The same bytes serve as the original and as the current state, so the edit starts out
    // unchanged.
    RecordEdit edit(savePath, bytes, bytes);
    // What the save would replace, as it is now: another program's change
    // between now and the write is then found, not written over.
    edit.expectOnDisk(savePath == path ? std::optional<std::string>(bytes) : bytesOnDisk(savePath));
    return edit;
}

namespace {

// The failure of an edit's commit, its item file named in plain words.
std::string commitFailure(const RecordEdit& edit, const std::exception& failure) {
    // A commit also touches message files. A failure about one of those names another path and
    // keeps its own text; blaming the item file would mislead.
    const auto* file = dynamic_cast<const FileError*>(&failure);
    if (!file || file->path() != edit.path())
        return failure.what();
    return "Cannot write file " + quoted(edit.path()) + ". " +
           plainReason(edit.path(), file->what());
}

// The texts of an edit of an item that goes to standard output: only
// pro_item.msg is left to write.
RecordEdit textsOnly(const RecordEdit& edit) {
    // Giving the same bytes twice leaves no change to the item itself, and the path "-" marks that
    // there is no file to write.
    RecordEdit texts("-", edit.bytes(), edit.bytes());
    // Only texts the edit carries are passed on; setting the others would turn "not touched" into
    // a change.
    if (edit.name())
        texts.setName(*edit.name());
    if (edit.description())
        texts.setDescription(*edit.description());
    return texts;
}

// The lines of pro_item.msg that an edit's texts take out and put in.
void reportMessageLines(std::ostream& out, const Committed& committed) {
    if (!committed.textsWritten)
        return;
    const std::string file = committed.messagesFile.value_or("the message file");
    // The lines are held in the game's code page 1252 and are converted for the terminal, which
    // gets UTF-8 like the rest of the output.
    for (const auto& line : committed.messageLines.removed)
        out << "  " << file << ": - " << cp1252ToUtf8(line) << "\n";
    for (const auto& line : committed.messageLines.added)
        out << "  " << file << ": + " << cp1252ToUtf8(line) << "\n";
}

} // namespace

namespace {

// Takes everything up to the end of the stream. A second read in the same run finds nothing left.
std::string readStandardInput(const Context& context) {
    if (!context.in)
        throw Error("Cannot read standard input");
    // The streambuf iterator passes on every character, blanks and line ends included, which an
    // item's bytes need; reading with >> would drop them.
    return std::string(std::istreambuf_iterator<char>(*context.in), {});
}

} // namespace

// Reads an item from a file or standard input, with the same type check in both cases. The path is
// used as it is, so a game path has to go through itemPath first.
std::string readInput(const Context& context, const std::string& path) {
    if (path != "-")
        return readItem(path);
    std::string bytes = readStandardInput(context);
    recordTypeOf(bytes, path);
    return bytes;
}

// Like readInput, but for text such as JSON or CSV: no item type is expected, so none is checked.
std::string readDocument(const Context& context, const std::string& path) {
    if (path == "-")
        return readStandardInput(context);
    return readNamingFile(path, [](const std::string& p) { return readFile(p); });
}

// Makes a file name fit for UTF-8 text without losing a byte. Valid UTF-8 passes; a '%' and any
// byte outside a valid sequence become '%' and two hex digits. "caf" followed by the byte E9 gives
// "caf%E9", and unescapeFileName turns it back.
std::string escapeFileName(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(path.size());
    std::size_t i = 0;
    auto escape = [&](unsigned char c) {
        text.append(1, '%').append(1, kHex[c >> 4]).append(1, kHex[c & 15]);
    };
    while (i < path.size()) {
        const auto c = static_cast<unsigned char>(path[i]);
        // The '%' itself has to become "%25", or a name that really holds "%41" would come back as
        // "A".
        if (c == '%') {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            // A run of ASCII without a '%' passes in one piece.
            std::size_t end = i + 1;
            while (end < path.size() && static_cast<unsigned char>(path[end]) < 0x80 &&
                   path[end] != '%')
                ++end;
            text.append(path.substr(i, end - i));
            i = end;
            continue;
        }
        // A whole UTF-8 sequence passes; any other byte is escaped.
        const int extra = c >= 0xF0 && c < 0xF5   ? 3
                          : c >= 0xE0 && c < 0xF0 ? 2
                          : c >= 0xC2 && c < 0xE0 ? 1
                                                  : -1;
        // The index of the last byte must lie inside the name, so a sequence cut off at the end
        // counts as invalid. Lone continuation bytes and the lead bytes C0, C1 and F5 to FF have
        // the count -1 and fail here as well.
        bool valid = extra > 0 && i + static_cast<std::size_t>(extra) < path.size();
        for (int k = 1; valid && k <= extra; ++k)
            valid =
                (static_cast<unsigned char>(path[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        if (valid && extra == 2) {
            // No overlong forms, no surrogates.
            const auto c1 = static_cast<unsigned char>(path[i + 1]);
            // After E0 the second byte starts at A0, after ED it ends at 9F. The bytes ED A0 80, a
            // surrogate, therefore come out as "%ED%A0%80".
            valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
        } else if (valid && extra == 3) {
            const auto c1 = static_cast<unsigned char>(path[i + 1]);
            // After F0 the second byte starts at 90, as less would be an overlong form; after F4
            // it ends at 8F, the limit of Unicode at U+10FFFF.
            valid = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        if (!valid) {
            // Just the one byte is escaped and the scan resumes at the next, which may be good
            // again: the bytes C3 41 give "%C3A".
            escape(c);
            ++i;
            continue;
        }
        text.append(path.substr(i, static_cast<std::size_t>(extra) + 1));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return text;
}

// Undoes escapeFileName in one pass, taking hex digits in either case. What was decoded is not
// looked at again, so "%2541" gives "%41" and not "A".
std::string unescapeFileName(std::string_view text) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as it is, so a name typed by hand such as
        // "100%" survives.
        if (text[i] == '%' && i + 2 < text.size() + 0 && digit(text[i + 1]) >= 0 &&
            digit(text[i + 2]) >= 0) {
            path += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            path += text[i];
        }
    }
    return path;
}

// Resolves a relative path found in a document against that document's folder: "items/1.pro" in
// "dumps/a.json" means "dumps/items/1.pro". With layers the path is one inside the game and is
// left alone, as is "-" or an empty one.
std::string besideDocument(const Context& context, const std::string& document,
                           const std::string& path) {
    if (document == "-" || path == "-" || context.layers || path.empty())
        return path;
    const auto fsPath = toFsPath(path);
    // On Windows "C:x.pro" is not absolute but names a drive, so putting a folder in front of it
    // would be wrong.
    if (fsPath.is_absolute() || fsPath.has_root_name())
        return path;
    const auto folder = toFsPath(document).parent_path();
    return folder.empty() ? path : fromFsPath(folder / fsPath);
}

bool isKindLabel(const RecordType& record, std::string_view text, int code) {
    return equalIgnoringAsciiCase(text, record.kindLabel(code));
}

// True if at least one type of prototype has the field. Whether a given record has it is a
// separate question, which fieldOf answers.
bool isFieldName(std::string_view name) {
    for (const RecordType* record : recordTypes())
        if (record->findField(name))
            return true;
    return false;
}

// Splits a comma-separated list and refuses the first unknown name. Blanks are not trimmed, so
// "weight, material" looks for " material".
std::vector<std::string> fieldNames(const std::string& names) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // With <= the piece after the last comma is checked too, even when it is empty. For
    // "weight,material", 15 characters long, start goes from 0 to 7 to 16 and the loop ends.
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string::npos)
            comma = names.size();
        std::string name = names.substr(start, comma - start);
        // kTypeName is accepted beside the field tables, since it need not be a field of any
        // record.
        if (name != kTypeName && !isFieldName(name))
            throw Error("unknown field \"" + name + "\"; protowright-cli fields lists them");
        fields.push_back(std::move(name));
        start = comma + 1;
    }
    return fields;
}

const FieldSpec& fieldOf(const RecordType& record, std::string_view name) {
    if (const FieldSpec* field = record.findField(name))
        return *field;
    throw Error(std::string(name) + " is not a field of " + withArticle(record.noun));
}

// Tells a batch where each type's message file is read and where it is saved. Items have members
// of their own; the other types are kept by their type code.
CommitPlaces commitPlaces(const Context& context) {
    CommitPlaces places{context.paths.proItemMsgFile, std::nullopt, std::nullopt, false};
    for (const RecordType* record : recordTypes()) {
        if (record == &kItemRecord)
            continue;
        // messagePath is a pointer to a member of the paths, so each type picks its own file
        // without a switch.
        MessageFilePlace place{context.paths.*record->messagePath, std::nullopt};
        // The file read may lie in a lower layer or an archive; the save path leads to the loose
        // folder, so the two are kept apart.
        if (context.layers)
            place.saveFile = context.layers->savePath(std::string(kProItemMsg.gameFolder) + "/" +
                                                      std::string(record->messageFile));
        places.otherMessageFiles.emplace(record->typeCode, std::move(place));
    }
    if (context.layers) {
        places.proItemMsgSaveFile = context.layers->savePath(gamePathOf(kProItemMsg));
        // A save path in the layers may lie in a folder that so far exists only in an archive, so
        // the batch is allowed to create it.
        places.makeFolders = true;
    }
    return places;
}

// Lists the numbers an edit changes, each with a blank before it so the text can follow a colon: "
// weight 10 -> 12". Text fields are left out.
std::string describeChanges(const RecordEdit& edit) {
    const RecordType& record = edit.record();
    std::string text;
    const std::string& before = edit.original();
    // The original may be of another type when a dump overwrites a file. Its bytes can't be read
    // with this record's fields, so new values are then shown without old ones.
    const bool sameType = findRecordType(before) == &record;
    for (const auto& field : record.fields) {
        if (field.isText() || !edit.has(field))
            continue;
        const std::int64_t value = edit.get(field);
        // A field the original lacks, for instance after a change of kind, has no old value and is
        // shown with the new one alone.
        if (!sameType || !record.has(before, field)) {
            text += " " + std::string(field.name) + " " + std::to_string(value);
            continue;
        }
        const std::int64_t old = readFieldValue(before, field);
        if (old != value)
            text += " " + std::string(field.name) + " " + std::to_string(old) + " -> " +
                    std::to_string(value);
    }
    return text;
}

// Warns about each changed number that has no name in its list. It changes nothing in the edit and
// throws nothing for a list that can't be read; with --no-names there is nothing to look in and it
// returns at once.
void warnUnlisted(const Context& context, const RecordEdit& edit, FieldNamer& namer,
                  const std::string& file) {
    if (!context.names)
        return;
    const RecordType& record = edit.record();
    const std::string& before = edit.original();
    // Another type's bytes as read (a file a dump overwrites) hold none of its numbers.
    const bool sameType = findRecordType(before) == &record;
    for (const auto& field : record.fields) {
        if (field.isText() || field.naming == FieldNaming::None || !edit.has(field))
            continue;
        const std::int64_t value = edit.get(field);
        // A number that was already in the file is passed over, so a user isn't warned about
        // values the edit didn't touch.
        if (sameType && record.has(before, field) && readFieldValue(before, field) == value)
            continue;
        std::optional<std::string> name;
        try {
            name = namer.nameOf(field, edit.bytes());
        } catch (const Error&) {
            continue; // no list to look in: nothing to warn about
        }
        // A message file gives an empty text for a key it lacks.
        if (!name || name->empty())
            *context.err << "warning: " << quoted(file) << ": " << field.name << " " << value
                         << " has no entry in its list; taken all the same\n";
    }
}

namespace {

// One key per file a write would reach: the file's identity when it is
// there, else its absolute path, spelt as the system compares names.
std::string writeTargetKey(const std::string& path) {
    // For a file that exists, the identity gives two spellings of its path the same key, which
    // comparing the paths as text would miss.
    if (auto identity = fileIdentity(path))
        return *identity;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(toFsPath(path), ec);
    // The word in front keeps path keys apart from identities. Normalising makes "a/../b.pro" and
    // "b.pro" one key while neither exists yet.
    std::string key = "new " + fromFsPath(absolute.lexically_normal());
#ifdef _WIN32
    key = lowerAscii(key);
#endif
    return key;
}

} // namespace

// Takes out every edit whose target another edit shares, the first one included, since nothing
// says which was meant. Returns true if any went, so the caller can count it as a failure.
bool dropDuplicates(Context& context, std::vector<PlannedEdit>& edits) {
    auto placeOf = [](const PlannedEdit& planned) {
        return planned.place.empty() ? quoted(planned.file) : planned.place;
    };
    std::unordered_map<std::string, std::size_t> first; // key -> index of its first edit
    std::vector<bool> drop(edits.size(), false);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        // Standard output is no file that a second edit would overwrite, so these edits are left
        // in.
        if (edits[i].edit.path() == "-")
            continue;
        auto [at, isNew] = first.try_emplace(writeTargetKey(edits[i].edit.path()), i);
        if (isNew)
            continue;
        // The first edit is marked again with each further duplicate. For targets a, b, a the
        // marks are true, false, true, and b alone is kept.
        drop[at->second] = drop[i] = true;
        *context.err << placeOf(edits[i]) << " names the same file as "
                     << placeOf(edits[at->second]) << "; neither is written\n";
    }
    // Moves the kept edits forward in their order. The messages above were printed before this,
    // while the indexes still matched.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (drop[i])
            continue;
        if (kept != i)
            edits[kept] = std::move(edits[i]);
        ++kept;
    }
    const bool dropped = kept < edits.size();
    edits.erase(edits.begin() + static_cast<std::ptrdiff_t>(kept), edits.end());
    return dropped;
}

// Stages all edits, then either shows what they would do or writes them, and reports each.
// failedBefore carries in failures from earlier steps, so a batch that itself goes well still ends
// with kSomeFailed.
int writeBatch(Context& context, std::vector<PlannedEdit>& edits, bool failedBefore) {
    bool failed = failedBefore;
    bool changed = false;
    bool toOutput = false;
    for (const auto& planned : edits)
        toOutput = toOutput || planned.edit.path() == "-";
    // An item that goes to standard output keeps it for itself.
    std::ostream& report = toOutput ? *context.err : *context.out;
    auto fail = [&](const std::string& message) {
        *context.err << message << "\n";
        failed = true;
    };

    BatchCommit batch(commitPlaces(context));
    // Holds, for each staged edit, its index in edits. An edit whose add throws gets no entry, so
    // if the second of three fails, added is 0, 2 and entry 1 of staged and of failures belongs to
    // edit 2.
    std::vector<std::size_t> added;
    std::vector<Committed> staged;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const RecordEdit& edit = edits[i].edit;
        try {
            // In a dry run no item bytes go to standard output either; the edit is just staged for
            // the report.
            if (edit.path() == "-" && !context.dryRun) {
                // The item first: its texts are not written when it did not
                // get out (the failure is said once, as the command ends).
                context.out->write(edit.bytes().data(),
                                   static_cast<std::streamsize>(edit.bytes().size()));
                // Without this the new name would land in pro_item.msg although the reader never
                // got the item. The edit is skipped and the loop goes on.
                if (outputFailure(*context.out)) {
                    failed = true;
                    continue;
                }
            }
            staged.push_back(batch.add(edit.path() == "-" ? textsOnly(edit) : edit));
            added.push_back(i);
        } catch (const std::exception& e) {
            // One edit that can't be staged doesn't hold back the others.
            fail(commitFailure(edit, e));
        }
    }

    // Staging has already worked out the message lines, so the dry run can show them and return
    // before batch.run, which does the writing.
    if (context.dryRun) {
        for (std::size_t k = 0; k < added.size(); ++k) {
            const PlannedEdit& planned = edits[added[k]];
            if (!planned.edit.itemChanged() && !staged[k].textsWritten)
                continue;
            changed = true;
            report << "would change " << planned.file << ":" << planned.changes << "\n";
            reportMessageLines(report, staged[k]);
        }
        return failed ? kSomeFailed : kDone;
    }

    // Gives one entry per staged edit, in the order they were added; an empty one means success.
    const auto failures = batch.run();
    std::size_t written = 0;
    for (std::size_t k = 0; k < added.size(); ++k) {
        const PlannedEdit& planned = edits[added[k]];
        if (failures[k]) {
            try {
                // An exception_ptr can't be asked for its text, so it is thrown again to catch it
                // by type.
                std::rethrow_exception(failures[k]);
            } catch (const std::exception& e) {
                fail(commitFailure(planned.edit, e));
            }
            continue;
        }
        // Asks the planned edit, not the staged one: for an item sent to standard output the
        // staged copy holds the texts alone and would seem unchanged.
        const bool wrote = planned.edit.itemChanged() || staged[k].textsWritten;
        changed = changed || wrote;
        written += wrote;
        if (!planned.report.empty())
            report << planned.report << "\n";
    }
    // A report cut short (a reader that went away) stopped no write; what the
    // lines no longer say is said here.
    if (&report == context.out && outputFailure(report))
        *context.err << "The report was cut short; the batch went on: " << written
                     << (written == 1 ? " file" : " files")
                     << " written, each failure named above\n";
    // A failure outweighs all else, even when other files were written. Without one, a run that
    // changed nothing gets its own code, so scripts can tell it from a run that did.
    if (failed)
        return kSomeFailed;
    return changed ? kDone : kNothingChanged;
}

} // namespace pw::cli
