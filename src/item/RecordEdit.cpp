/*
 * Keeps one record in memory as two byte strings, as read and as edited, and hands the edit to a
 * BatchCommit to be written. Opening or constructing it fixes the record type; set and setKind
 * then change only the edited bytes, and relayout swaps the block when a new kind needs another
 * one. The bytes as read stay untouched, because relayout restores a block from them and
 * itemChanged compares against them. Name and description are held apart from the bytes until
 * commit.
 */
#include "item/RecordEdit.h"

#include "common/Error.h"
#include "item/BatchCommit.h"
#include "item/FieldCodec.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"

namespace pw {

std::optional<MessageFilePlace> CommitPlaces::messagesOf(const RecordType& record) const {
    // Compared by address, so the caller must pass kItemRecord itself, not a copy. Items have
    // their own two members, and an entry for them in the map would not be looked at.
    if (&record == &kItemRecord)
        return MessageFilePlace{proItemMsgFile, proItemMsgSaveFile};
    if (auto found = otherMessageFiles.find(record.typeCode); found != otherMessageFiles.end())
        return found->second;
    return std::nullopt;
}

RecordEdit RecordEdit::open(const std::string& path) {
    std::string bytes = readItemFile(path);
    RecordEdit edit(path, bytes, bytes);
    edit.expectOnDisk(bytes);
    return edit;
}

// The members are initialised in the order the class declares them: m_record must stay ahead of
// m_path and m_bytes, as it reads both parameters before they are moved from.
RecordEdit::RecordEdit(std::string path, std::string original, std::string bytes)
    : m_record(&recordTypeOf(bytes, path)), m_path(std::move(path)),
      m_original(std::move(original)), m_bytes(std::move(bytes)) {}

RecordEdit::RecordEdit(const RecordType& expected, std::string path, std::string original,
                       std::string bytes)
    : m_record(&expected), m_path(std::move(path)), m_original(std::move(original)),
      m_bytes(std::move(bytes)) {
    // Checks the members, because the parameters have been moved from by now.
    requireRecordType(expected, m_bytes, m_path);
}

int RecordEdit::kindCode() const {
    return m_record->selector(m_bytes);
}

bool RecordEdit::has(const FieldSpec& field) const {
    return m_record->owns(field) && m_record->has(m_bytes, field);
}

std::int64_t RecordEdit::get(const FieldSpec& field) const {
    return readFieldValue(m_bytes, field);
}

void RecordEdit::set(const FieldSpec& field, std::int64_t value) {
    if (!m_record->owns(field))
        throw Error(std::string(field.name) + " is not a field of " + withArticle(m_record->noun));
    // The old code is taken before the write, as relayout needs it to tell whether the block
    // changes.
    if (m_record->kindField == field.id) {
        checkFieldValue(field, value);
        const int old = kindCode();
        writeFieldValue(m_bytes, field, value);
        relayout(old);
        return;
    }
    // Texts live in the message file, not in these bytes; setName and setDescription take them.
    if (field.isText() || !has(field)) {
        const std::string kind = m_record->hasKinds()
                                     ? std::string(m_record->kindLabel(kindCode())) + " "
                                     : std::string();
        throw Error(std::string(field.name) + " is not a field of this " + kind +
                    std::string(m_record->noun) + " of " + std::to_string(m_bytes.size()) +
                    " bytes");
    }
    checkFieldValue(field, value);
    // Encoded into a copy, so that a refused value leaves the record as it was. An item's ID fills
    // bytes 0-3, so 16777216 would put 1 into byte 0 and is refused below.
    std::string changed = m_bytes;
    encodeField(field, reinterpret_cast<std::uint8_t*>(changed.data()), value);
    // Byte 0 is the type: a record never becomes another kind of prototype.
    if (changed[0] != m_bytes[0])
        throw Error(std::to_string(value) + " is out of range for " + std::string(field.name) +
                    " (0 to 16777215): its first byte is the prototype's type");
    // Setting the number already there leaves the category byte alone, even one that differs from
    // the field's own.
    const bool changes = changed != m_bytes;
    m_bytes = std::move(changed);
    // A picture or looks number changed to a real one carries its category,
    // whichever door changed it; "none" (all 24 bits set) makes the whole
    // number -1 again.
    if (changes && field.categoryByte >= 0)
        m_bytes[static_cast<std::size_t>(field.offset - 1)] =
            static_cast<char>(value == 0xFFFFFF ? 0xFF : field.categoryByte);
}

void RecordEdit::setKind(int code) {
    if (!m_record->hasKinds())
        throw Error(withArticle(m_record->noun) + " has no kinds");
    const int old = kindCode();
    // A one-byte selector is written directly, which leaves the other bytes of the kind field as
    // they are; a wider one goes through its field.
    if (m_record->selectorWidth == 1) {
        if (code < 0 || code > 255)
            throw Error(std::to_string(code) + " is out of range for the kind code (0 to 255)");
        m_bytes[static_cast<std::size_t>(m_record->selectorOffset)] = static_cast<char>(code);
    } else {
        writeFieldValue(m_bytes, fieldSpec(*m_record->kindField), code);
    }
    relayout(old);
}

// Call it after the selector is written, with the code from before: the new code is read from
// m_bytes.
void RecordEdit::relayout(int oldCode) {
    const RecordType& record = *m_record;
    const std::optional<Area> before = record.blockOf(oldCode);
    const std::optional<Area> after = record.blockOf(kindCode());
    if (before == after)
        return;
    // Another block's bytes mean nothing to the new kind: the record becomes
    // its first part and a blank block of its kind. Back to the block the
    // file was read with, its bytes as read come back, and any behind them.
    const auto header = static_cast<std::size_t>(record.headerSize());
    m_bytes.resize(header);
    // The size is tested first, since the original is empty for a new file. Going from weapon to
    // armor and back restores the weapon block as read, without edits made to it before the
    // switch. A kind with no block ends up with the first part alone, unless the original had no
    // block either.
    if (m_original.size() >= header && findRecordType(m_original) == &record &&
        record.blockOf(record.selector(m_original)) == after)
        m_bytes.append(m_original, header);
    else if (after)
        m_bytes.append(static_cast<std::size_t>(record.sizeOf(*after)), '\0');
}

void RecordEdit::setName(std::string name) {
    // Checked before it is stored, so a refused text leaves the earlier one in place.
    checkMessageText(name, "name");
    m_name = std::move(name);
}

void RecordEdit::setDescription(std::string description) {
    checkMessageText(description, "description");
    m_description = std::move(description);
}

// Compares whole contents, so a change that was set back again counts as none.
bool RecordEdit::itemChanged() const {
    return m_writeAlways || m_bytes != m_original;
}

Committed RecordEdit::commit(const CommitPlaces& places) const {
    BatchCommit batch(places);
    Committed done = batch.add(*this);
    // The batch holds one edit, so the first result is this one's. Rethrowing keeps the error's
    // type, which lets a caller tell a StaleFileError from others.
    if (auto failure = batch.run().front())
        std::rethrow_exception(failure);
    // Asked for only after the run has succeeded, as it tells what was written.
    done.messages = batch.messagesWritten(record());
    return done;
}

} // namespace pw
