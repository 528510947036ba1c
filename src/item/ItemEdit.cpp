#include "item/ItemEdit.h"

#include "common/Error.h"
#include "common/FileCommit.h"
#include "common/FileIo.h"
#include "common/FileLock.h"
#include "common/VirtualFs.h"
#include "item/FieldCodec.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"
#include "item/SaveLocation.h"
#include "text/MessageEdit.h"
#include "text/NameKeys.h"
#include "text/TextFile.h"
#include "text/TextSaveLocation.h"

#include <vector>

namespace pw {

ItemEdit ItemEdit::open(const std::string& path) {
    std::string bytes = readItemFile(path);
    checkItemSize(bytes, path);
    ItemEdit edit(path, bytes, bytes);
    edit.expectOnDisk(bytes);
    return edit;
}

namespace {

// pro_item.msg as a commit reads it and as it writes it.
struct MessageFiles {
    std::string read;
    std::string write;
};

MessageFiles messageFiles(const CommitPlaces& places) {
    std::string read = places.archiveSaveFolder
                           ? textFileToRead(places.proItemMsgFile, *places.archiveSaveFolder)
                           : places.proItemMsgFile;
    read = resolveFileName(read);
    std::string write = read;
    if (places.proItemMsgSaveFile)
        write = resolveFileName(*places.proItemMsgSaveFile);
    else if (places.archiveSaveFolder)
        write = textFileToWrite(read, *places.archiveSaveFolder);
    return {read, write};
}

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

ItemEdit::ItemEdit(std::string path, std::string original, std::string bytes)
    : m_path(std::move(path)), m_original(std::move(original)), m_bytes(std::move(bytes)) {
    checkItemSize(m_bytes, m_path);
}

int ItemEdit::kindCode() const {
    return itemKindCode(m_bytes);
}

bool ItemEdit::has(const FieldSpec& field) const {
    return itemHasField(m_bytes, field);
}

std::int64_t ItemEdit::get(const FieldSpec& field) const {
    return readFieldValue(m_bytes, field);
}

void ItemEdit::set(const FieldSpec& field, std::int64_t value) {
    if (field.id == FieldId::Kind) {
        checkFieldValue(field, value);
        const int old = kindCode();
        writeFieldValue(m_bytes, field, value);
        relayout(old);
        return;
    }
    if (field.isText() || !has(field))
        throw Error(std::string(field.name) + " is not a field of this " +
                    std::string(itemKindLabel(kindCode())) + " item of " +
                    std::to_string(m_bytes.size()) + " bytes");
    const bool changes = readFieldValue(m_bytes, field) != value;
    writeFieldValue(m_bytes, field, value);
    // A picture or looks number changed to a real one carries its category,
    // whichever door changed it; "none" (all 24 bits set) makes the whole
    // number -1 again.
    if (changes && field.categoryByte >= 0)
        m_bytes[static_cast<std::size_t>(field.offset - 1)] =
            static_cast<char>(value == 0xFFFFFF ? 0xFF : field.categoryByte);
}

void ItemEdit::setKind(int code) {
    checkFieldValue(fieldSpec(FieldId::Kind), code);
    if (code > 255)
        throw Error(std::to_string(code) + " is out of range for the kind code (0 to 255)");
    const int old = kindCode();
    m_bytes[kKindCodeOffset] = static_cast<char>(code);
    relayout(old);
}

void ItemEdit::relayout(int oldCode) {
    const std::optional<Area> before = blockAreaOf(oldCode);
    const std::optional<Area> after = blockAreaOf(kindCode());
    if (before == after)
        return;
    // Another block's bytes mean nothing to the new kind: the record becomes
    // the header and a blank block of its kind. Back to the block the file
    // was read with, its bytes as read come back, and any behind them.
    m_bytes.resize(kHeaderSize);
    if (m_original.size() >= static_cast<std::size_t>(kHeaderSize) &&
        blockAreaOf(itemKindCode(m_original)) == after)
        m_bytes.append(m_original, kHeaderSize);
    else if (after)
        m_bytes.append(static_cast<std::size_t>(blockSize(*after)), '\0');
}

void ItemEdit::setName(std::string name) {
    checkMessageText(name, "name");
    m_name = std::move(name);
}

void ItemEdit::setDescription(std::string description) {
    checkMessageText(description, "description");
    m_description = std::move(description);
}

bool ItemEdit::itemChanged() const {
    return m_writeAlways || m_bytes != m_original;
}

Committed ItemEdit::commit(const CommitPlaces& places) const {
    // Held from the read of pro_item.msg to its rename: another program's
    // edit of it waits, and is then made on this one's.
    std::optional<FileLock> messagesLock;
    if (hasTexts())
        messagesLock.emplace(messageFiles(places).write);
    FileCommit files;
    Committed done = stage(places, files);
    try {
        files.run();
    } catch (const std::exception& failure) {
        // The message file's own errors name it, as its reads do.
        if (const auto* file = dynamic_cast<const FileError*>(&failure);
            file && done.messagesFile && file->path() == *done.messagesFile)
            throw Error((dynamic_cast<const StaleFileError*>(file) ? "Cannot write file \""
                                                                   : "Cannot open file \"") +
                        *done.messagesFile + "\". " + file->what());
        throw;
    }
    return done;
}

Committed ItemEdit::stage(const CommitPlaces& places, FileCommit& files) const {
    Committed done;
    done.itemFile = m_path;
    // The message file as it is now, whatever changed it since the item was read.
    std::string msgFile;
    std::string oldMessages;
    std::string newMessages;
    if (hasTexts()) {
        msgFile = messageFiles(places).read;
        oldMessages = readTextFile(msgFile);
        const auto textId =
            static_cast<std::int32_t>(readFieldValue(m_bytes, fieldSpec(FieldId::TextId)));
        std::vector<MessageChange> changes;
        if (m_name)
            changes.push_back({itemNameKey(textId), *m_name, "name"});
        if (m_description)
            changes.push_back({itemDescriptionKey(textId), *m_description, "description"});
        newMessages = editMessages(oldMessages, changes);
    }
    const bool textsChange = hasTexts() && newMessages != oldMessages;
    // Files read from an archive go to loose copies, which the game reads first.
    if (places.archiveSaveFolder && itemChanged())
        done.itemFile = itemFileToWrite(m_path, *places.archiveSaveFolder);

    // The item first: a crash before pro_item.msg follows leaves the new
    // item with the old name, where the other order would name an item that
    // is not there.
    if (itemChanged()) {
        files.stage(done.itemFile, m_bytes,
                    m_onDisk && done.itemFile == m_path ? *m_onDisk : onDiskNow(done.itemFile),
                    places.makeFolders);
        done.itemWritten = true;
    }
    // What the message file that is written held before: it must still hold
    // that at the rename, and gets it back when the commit fails later
    // (nothing: it is removed again).
    if (textsChange) {
        std::optional<std::string> msgBefore = oldMessages;
        const std::string target = messageFiles(places).write;
        if (target != msgFile)
            msgBefore = pathKind(target) == PathKind::File
                            ? std::optional<std::string>(readTextFile(target))
                            : std::nullopt;
        msgFile = target;
        files.stage(msgFile, newMessages, msgBefore, places.makeFolders);
        done.textsWritten = true;
        done.messages = newMessages;
        done.messagesBefore = oldMessages;
        done.messagesFile = msgFile;
    }
    return done;
}

} // namespace pw
