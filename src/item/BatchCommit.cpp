#include "item/BatchCommit.h"

#include "common/Error.h"
#include "common/FileCommit.h"
#include "common/FileIo.h"
#include "common/FileLock.h"
#include "common/VirtualFs.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"
#include "item/RecordType.h"
#include "item/SaveLocation.h"
#include "text/MessageEditor.h"
#include "text/TextFile.h"
#include "text/TextSaveLocation.h"

namespace pw {

// pro_item.msg as the batch read it and as its edits leave it.
struct BatchCommit::Messages {
    Messages(int type, std::string target, bool makeFolders, std::string read,
             std::optional<std::string> targetBefore, std::unique_ptr<FileLock> lock)
        : type(type), target(std::move(target)), makeFolders(makeFolders), read(read),
          targetBefore(std::move(targetBefore)), editor(std::move(read)), lock(std::move(lock)) {}
    int type;           // the records' type code
    std::string target; // where it is written
    bool makeFolders;   // its folders are made when missing
    std::string read;   // the bytes as read, for a batch that must leave texts out
    // What the target held when it was read (nothing: no file), which it
    // must still hold when it is replaced.
    std::optional<std::string> targetBefore;
    MessageEditor editor;
    std::optional<std::string> written;
    std::unique_ptr<FileLock> lock; // the target's, from its read to the batch's end
};

struct BatchCommit::Staged {
    FileCommit item;                       // empty when the item file is not written
    std::string itemFile;                  // where it goes
    std::string itemBytes;                 // what it is to hold
    std::optional<std::string> itemBefore; // what it held as read, when the edit changes texts too
    std::vector<MessageChange> texts;
    bool textsChange = false;
    int type = 0; // the record's type code, whose message file takes its texts
};

namespace {

// What the file at `path` holds now, as an expectation of a write over it.
std::optional<std::string> onDiskNow(const std::string& path) {
    if (findArchive(path) || pathKind(path) != PathKind::File)
        return std::nullopt; // the write names what is wrong, if anything
    try {
        return readFileHead(path, kMaxItemFileSize + 1);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

BatchCommit::BatchCommit(CommitPlaces places) : m_places(std::move(places)) {}

BatchCommit::~BatchCommit() = default;

BatchCommit::Messages& BatchCommit::messages(const RecordType& record) {
    auto& messages = m_messages[record.typeCode];
    if (messages)
        return *messages;
    const auto place = m_places.messagesOf(record);
    if (!place)
        throw Error("The names of " + withArticle(record.noun) + " go to " +
                    std::string(record.messageFile) + ", which is not set up");
    // The message file as it is now, whatever changed it since the records were read.
    std::string readFrom = m_places.archiveSaveFolder
                               ? textFileToRead(place->file, *m_places.archiveSaveFolder)
                               : place->file;
    readFrom = resolveFileName(readFrom);
    std::string target = readFrom;
    bool makeFolders = m_places.makeFolders;
    if (place->saveFile) {
        target = resolveFileName(*place->saveFile);
    } else if (auto archived = m_places.archiveSaveFolder ? findArchive(readFrom) : std::nullopt) {
        // Its loose copy, which the game reads first; no loose copy was there
        // to read, or it would have been read.
        target = resolveFileName(looseTextFile(*archived, *m_places.archiveSaveFolder));
        makeFolders = true;
    }
    // Held from the read to the batch's end: another program's edit of the
    // file waits, and is then made on this one's. A batch that holds one
    // message file's lock already does not wait for another's, which a
    // second program could hold while it waits for the first: the check at
    // the rename still finds a change made meanwhile.
    bool holdsOne = false;
    for (const auto& [type, file] : m_messages)
        holdsOne = holdsOne || (file && file->lock->held());
    auto lock =
        std::make_unique<FileLock>(target, holdsOne ? FileLock::Wait::No : FileLock::Wait::Yes);
    std::string read = readTextFile(readFrom);
    std::optional<std::string> targetBefore = target == readFrom ? std::optional<std::string>(read)
                                              : pathKind(target) == PathKind::File
                                                  ? std::optional<std::string>(readTextFile(target))
                                                  : std::nullopt;
    messages =
        std::make_unique<Messages>(record.typeCode, std::move(target), makeFolders, std::move(read),
                                   std::move(targetBefore), std::move(lock));
    return *messages;
}

Committed BatchCommit::add(const RecordEdit& edit) {
    Staged staged;
    Committed done;
    done.itemFile = edit.path();
    const RecordType& record = edit.record();
    staged.type = record.typeCode;
    if (edit.hasTexts()) {
        const auto textId =
            static_cast<std::int32_t>(readFieldValue(edit.bytes(), fieldSpec(record.textIdField)));
        if (edit.name())
            staged.texts.push_back({record.nameKey(textId), *edit.name(), "name"});
        if (edit.description())
            staged.texts.push_back(
                {record.descriptionKey(textId), *edit.description(), "description"});
        Messages& file = messages(record);
        staged.textsChange = file.editor.apply(staged.texts, &done.messageLines);
        if (staged.textsChange) {
            done.textsWritten = true;
            done.messagesFile = file.target;
        }
    }
    if (edit.itemChanged()) {
        // Files read from an archive go to loose copies, which the game reads first.
        if (m_places.archiveSaveFolder)
            done.itemFile = itemFileToWrite(edit.path(), *m_places.archiveSaveFolder);
        // What the file held as the edit read it, which it must still hold
        // at its rename, and gets back when the edit's texts cannot follow.
        std::optional<std::string> before = edit.expectedOnDisk() && done.itemFile == edit.path()
                                                ? *edit.expectedOnDisk()
                                                : onDiskNow(done.itemFile);
        if (staged.textsChange)
            staged.itemBefore = before;
        staged.item.stage(done.itemFile, edit.bytes(), std::move(before), m_places.makeFolders);
        staged.itemFile = done.itemFile;
        staged.itemBytes = edit.bytes();
        done.itemWritten = true;
    }
    m_staged.push_back(std::move(staged));
    return done;
}

std::exception_ptr BatchCommit::giveBack(Staged& staged, std::exception_ptr reason) {
    if (staged.item.empty())
        return reason;
    // Only what the batch wrote is taken back.
    const FileExpectation written{staged.itemBytes};
    try {
        if (staged.itemBefore) {
            writeFileSafely(staged.itemFile, *staged.itemBefore, &written);
        } else {
            checkFileExpectation(staged.itemFile, written);
            removeFile(staged.itemFile);
        }
    } catch (const std::exception& restoreFailure) {
        try {
            std::rethrow_exception(reason);
        } catch (const std::exception& why) {
            return std::make_exception_ptr(
                Error(errorText(why) + "\n" + errorText(restoreFailure) + "\n" + staged.itemFile));
        }
    }
    return reason;
}

std::vector<std::exception_ptr> BatchCommit::run() {
    std::vector<std::exception_ptr> failures(m_staged.size());
    std::vector<const FileCommit*> items;
    std::vector<std::size_t> itemEdits;
    for (std::size_t i = 0; i < m_staged.size(); ++i)
        if (!m_staged[i].item.empty()) {
            items.push_back(&m_staged[i].item);
            itemEdits.push_back(i);
        }
    const auto itemFailures = FileCommit::runBatch(items);
    for (std::size_t k = 0; k < itemEdits.size(); ++k)
        failures[itemEdits[k]] = itemFailures[k];
    for (auto& [type, file] : m_messages)
        writeMessages(*file, failures);
    return failures;
}

void BatchCommit::writeMessages(Messages& file, std::vector<std::exception_ptr>& failures) {
    bool textsLost = false;
    bool textsStay = false;
    auto ofFile = [&](const Staged& staged) {
        return staged.textsChange && staged.type == file.type;
    };
    for (std::size_t i = 0; i < m_staged.size(); ++i)
        if (ofFile(m_staged[i]))
            (failures[i] ? textsLost : textsStay) = true;
    if (!textsStay)
        return;

    std::string bytes;
    if (!textsLost) {
        bytes = file.editor.bytes();
    } else {
        // The texts of the edits written, made again on the file as read.
        MessageEditor written(file.read);
        for (std::size_t i = 0; i < m_staged.size(); ++i) {
            if (!ofFile(m_staged[i]) || failures[i])
                continue;
            try {
                written.apply(m_staged[i].texts);
            } catch (const Error&) {
                // Only where a text left out had been in the way of this one.
                failures[i] = giveBack(m_staged[i], std::current_exception());
            }
        }
        bytes = written.bytes();
    }
    try {
        if (file.makeFolders)
            createFoldersOf(file.target);
        const FileExpectation expected{file.targetBefore};
        writeFileSafely(file.target, bytes, &expected);
        file.written = std::move(bytes);
    } catch (const Error& e) {
        // The message file's own errors name it, as its reads do.
        const auto* fileError = dynamic_cast<const FileError*>(&e);
        const char* opening = dynamic_cast<const StaleFileError*>(&e) ? "Cannot write file \""
                                                                      : "Cannot open file \"";
        const auto reason =
            fileError && fileError->path() == file.target
                ? std::make_exception_ptr(Error(opening + file.target + "\". " + e.what()))
                : std::current_exception();
        for (std::size_t i = 0; i < m_staged.size(); ++i)
            if (ofFile(m_staged[i]) && !failures[i])
                failures[i] = giveBack(m_staged[i], reason);
    }
}

std::optional<std::string> BatchCommit::messagesWritten(const RecordType& record) const {
    const auto found = m_messages.find(record.typeCode);
    return found == m_messages.end() ? std::nullopt : found->second->written;
}

} // namespace pw
