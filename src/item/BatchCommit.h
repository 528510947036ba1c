#pragma once

#include "item/RecordEdit.h"

#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// Many record edits written together: the one way the doors save records,
// one (RecordEdit::commit) or many (the command line's set, load and import).
// Each record's texts go to its type's message file (pro_item.msg for items,
// pro_crit.msg for creatures, ...); what is said of pro_item.msg below holds
// for each of them.
//
// What a batch promises:
//  - Each edit is checked as it is added; one that fails a check is refused
//    alone and the batch goes on without it. Nothing is written before run.
//  - The item files are written with one sync of the disk for all of them,
//    each replaced atomically (FileCommit::runBatch).
//  - pro_item.msg is read once, at the first edit that sets a text, and
//    written once, after the item files; its FileLock is held from the read
//    to the end of the batch, so that two programs take turns. A crash
//    between the two leaves new records with their old names, never a name
//    or text ID for a record that is not there.
//  - Every file is replaced only while it holds what was read (a record
//    file what its edit says, RecordEdit::expectOnDisk); a StaleFileError
//    fails the edits it concerns, as any write failure does. Each edit's texts are made on it as
//    the edits added before left it: of two items that share a text ID the
//    last one's texts stay, and an entry one adds the next one changes in
//    place (MessageEditor).
//  - All or nothing for each edit, its item file and its texts together: an
//    edit whose item file cannot be written fails, and pro_item.msg is
//    written without its texts (the others' made again from the file as
//    read). When pro_item.msg cannot be written, every edit that changes a
//    text fails with that error and its item file gets back what it held
//    (is removed when the batch made it); the edits that change no text stay
//    written. The message file is replaced atomically, so a failed write
//    leaves it as it was.
class BatchCommit {
  public:
    explicit BatchCommit(CommitPlaces places);
    ~BatchCommit();
    BatchCommit(const BatchCommit&) = delete;
    BatchCommit& operator=(const BatchCommit&) = delete;

    // Checks the edit and adds it: its item file is staged where it goes (for
    // one read from an archive its loose copy, see CommitPlaces), its name and
    // description are made in the batch's pro_item.msg. Returns what run will
    // write for it, with the lines of pro_item.msg its texts take out and put
    // in. Throws Error and adds nothing when a check fails: a text the entry
    // cannot take (editMessages), pro_item.msg that cannot be read ("Cannot
    // open file \"<path>\". <reason>"), an archived item whose loose copy
    // exists (itemFileToWrite).
    // Also Error when the places give no message file for the record's type.
    Committed add(const RecordEdit& edit);

    // Writes what was added; once. Returns each added edit's failure at its
    // index of addition, null for one written (or with nothing to write): the
    // FileError of its item file, or for pro_item.msg Error("Cannot open file
    // \"<path>\". <reason>"). A failure to give an item file back is added to
    // the message on lines of its own, with the file's path.
    std::vector<std::exception_ptr> run();

    // The message file of `record` (pro_item.msg by default) as run wrote it;
    // nothing when it was not written.
    std::optional<std::string> messagesWritten(const RecordType& record = kItemRecord) const;

  private:
    struct Messages;
    struct Staged;
    Messages& messages(const RecordType& record);
    // Writes one message file with the texts of the edits that survived;
    // fails those whose texts it cannot write.
    void writeMessages(Messages& file, std::vector<std::exception_ptr>& failures);
    // Puts back what the edit's item file held, as its texts cannot be
    // written; returns the edit's failure.
    static std::exception_ptr giveBack(Staged& staged, std::exception_ptr reason);

    CommitPlaces m_places;
    std::map<int, std::unique_ptr<Messages>> m_messages; // by type code, read at the first
                                                         // edit with texts
    std::vector<Staged> m_staged;
};

} // namespace pw
