#pragma once

#include "item/RecordFields.h"
#include "item/RecordType.h"
#include "text/MessageEdit.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pw {

// Where a message file is read, and where a save writes it when not there.
struct MessageFilePlace {
    std::string file;
    std::optional<std::string> saveFile;
};

// Where a commit writes besides the record file.
struct CommitPlaces {
    // pro_item.msg as configured; it may lie inside a data archive.
    std::string proItemMsgFile;
    // Set: a file read from a data archive is saved as a loose copy (an item
    // into this folder, empty meaning beside the archive; pro_item.msg below
    // the same data folder; see SaveLocation.h). Unset: every file is written
    // where it was read, which an archive refuses.
    std::optional<std::string> archiveSaveFolder;
    // Set: pro_item.msg is written here, whatever layer it was read from (the
    // top loose folder of the game's layers).
    std::optional<std::string> proItemMsgSaveFile;
    // Makes the folders of the files written, once every check has passed.
    bool makeFolders = false;
    // The message files of the other types (pro_crit.msg, ...), by type
    // code; the texts of a type without one here cannot be written.
    std::map<int, MessageFilePlace> otherMessageFiles = {};

    // The message file of a record type as read and as written; nothing
    // when these places have none for it.
    std::optional<MessageFilePlace> messagesOf(const RecordType& record) const;
};

// What a commit does for an edit.
struct Committed {
    std::string itemFile; // where the record goes: its own path, or its loose copy
    bool itemWritten = false;
    bool textsWritten = false;
    std::optional<std::string> messagesFile; // where its message file goes, when its texts change
    MessageLines messageLines;               // the lines of it the texts take out and put in
    std::optional<std::string> messages; // commit alone: the message file as written, when it was
};

// One edit of one record file of any type, shared by the window and the
// command line: every change is checked as it is made, and commit writes
// everything or nothing. The record's type is that of byte 0 of its bytes,
// and stays: no edit changes byte 0.
class RecordEdit {
  public:
    // Reads the record at `path` (readItemFile: through an archive, at most
    // 64 KiB; I/O errors as readFile gives them), of the type its byte 0
    // names; recordTypeOf's errors for bytes of no type or too short for it.
    static RecordEdit open(const std::string& path);
    // A record already in memory that will be written to `path`: `original`
    // as the file was read (empty for a new file), `bytes` as it is to be,
    // of the type byte 0 of `bytes` names (recordTypeOf's errors).
    RecordEdit(std::string path, std::string original, std::string bytes);

    const RecordType& record() const { return *m_record; }
    const std::string& path() const { return m_path; }
    const std::string& bytes() const { return m_bytes; }
    // The code of the record's selector (an item's kind, a scenery's
    // subtype); -1 for a type without kinds.
    int kindCode() const;

    // Whether the record holds the field: a field of its type, of its first
    // part or of the block its selector chooses, whose bytes lie in the file.
    bool has(const FieldSpec& field) const;
    std::int64_t get(const FieldSpec& field) const;
    // Throws Error when the field is another type's ("price is not a field of
    // a critter"), when the record lacks it ("... of this weapon item of 65
    // bytes"), when its bytes cannot hold `value`, naming the field and its
    // range, and when the value would change byte 0, the type. A number its
    // list has no entry for is taken: names are shown beside numbers, never
    // a reason to refuse one. A change of a picture or looks number writes
    // its category byte (the field's categoryByte, 255 with "none"); a
    // change of the kind is setKind's.
    void set(const FieldSpec& field, std::int64_t value);
    // The selector's code (an item's byte 35, 0-255; a scenery's subtype, a
    // 32-bit number). A code of the same block (armor to armor, misc to key
    // or to an unknown code) changes those bytes only; one of another block
    // makes the record its first part and a blank block of the new kind (none
    // for misc, key and unknown codes): the old block and any bytes behind it
    // are dropped. Back to the block of the file as read, its bytes as read
    // (and any behind them) come back instead. Throws Error for a type without
    // kinds.
    void setKind(int code);

    // The name and description to write into the record's message file at
    // its text ID; unset ones are left as they are. Throws Error for a text
    // with "{" or "}", which the message file cannot hold.
    void setName(std::string name);
    void setDescription(std::string description);
    bool hasTexts() const { return m_name || m_description; }
    const std::optional<std::string>& name() const { return m_name; }
    const std::optional<std::string>& description() const { return m_description; }

    // Writes the record file even when its bytes are those it was read with.
    void writeItemAlways() { m_writeAlways = true; }
    // Whether commit would write the record file.
    bool itemChanged() const;

    // What the record file that commit writes held when this edit read it
    // (nothing: no file was there): commit replaces it only while it still
    // holds exactly that, and fails with StaleFileError, writing nothing,
    // when another program changed it meanwhile. Unset, the file as it is
    // when the edit is added to its batch; open() sets the bytes it read.
    void expectOnDisk(std::optional<std::string> bytes) { m_onDisk = std::move(bytes); }
    const std::optional<std::optional<std::string>>& expectedOnDisk() const { return m_onDisk; }

    // Writes the record file when it changed, then its message file (read
    // now, under its FileLock held to the end, so that two programs take
    // turns; the entries of the text ID changed in place, see editMessages)
    // when a text differs from what it holds: a batch of one (BatchCommit),
    // with its checks and its all or nothing. A crash between the two leaves
    // the new record with its old name, never a name or text ID for a record
    // that is not there. When the message file cannot be written, the record
    // file gets its old bytes back. Each file is replaced only while it
    // holds what was read (a StaleFileError otherwise). Throws the error of
    // the first failure; errors name their file, and nothing is written
    // before every check has passed.
    Committed commit(const CommitPlaces& places) const;

    // The record file's bytes as read (empty for a new file).
    const std::string& original() const { return m_original; }

  protected:
    // As the public constructor, for bytes that must be of type `expected`:
    // Error("\"<path>\" is a critter prototype, not an item") otherwise.
    RecordEdit(const RecordType& expected, std::string path, std::string original,
               std::string bytes);

  private:
    void relayout(int oldCode);

    const RecordType* m_record;
    std::string m_path;
    std::string m_original;
    std::string m_bytes;
    std::optional<std::string> m_name;
    std::optional<std::string> m_description;
    bool m_writeAlways = false;
    std::optional<std::optional<std::string>> m_onDisk; // see expectOnDisk
};

} // namespace pw
