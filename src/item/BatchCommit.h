#pragma once

#include "item/ItemEdit.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class FileLock;

// Many item edits written together: the one way the doors save items, one
// (ItemEdit::commit) or many (the command line's set, load and import).
//
// What a batch promises:
//  - Each edit is checked as it is added; one that fails a check is refused
//    alone and the batch goes on without it. Nothing is written before run.
//  - The item files are written with one sync of the disk for all of them,
//    each replaced atomically (FileCommit::runBatch).
//  - pro_item.msg is read once, at the first edit that sets a text, and
//    written once, after the item files; its FileLock is held from the read
//    to the end of the batch, so that two programs take turns. A crash
//    between the two leaves new items with their old names, never a name or
//    text ID for an item that is not there.
//  - Every file is replaced only while it holds what was read (the item file
//    what its edit says, ItemEdit::expectOnDisk); a StaleFileError fails
//    the edits it concerns, as any write failure does. Each edit's texts are made on it as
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
    Committed add(const ItemEdit& edit);

    // Writes what was added; once. Returns each added edit's failure at its
    // index of addition, null for one written (or with nothing to write): the
    // FileError of its item file, or for pro_item.msg Error("Cannot open file
    // \"<path>\". <reason>"). A failure to give an item file back is added to
    // the message on lines of its own, with the file's path.
    std::vector<std::exception_ptr> run();

    // pro_item.msg as run wrote it; nothing when it was not written.
    const std::optional<std::string>& messagesWritten() const { return m_messagesWritten; }

  private:
    struct Messages;
    struct Staged;
    Messages& messages();
    // Puts back what the edit's item file held, as its texts cannot be
    // written; returns the edit's failure.
    static std::exception_ptr giveBack(Staged& staged, std::exception_ptr reason);

    CommitPlaces m_places;
    std::unique_ptr<FileLock> m_messagesLock; // pro_item.msg's, from its read to the end
    std::unique_ptr<Messages> m_messages;     // read at the first edit with texts
    std::vector<Staged> m_staged;
    std::optional<std::string> m_messagesWritten;
};

} // namespace pw
