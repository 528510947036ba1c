#include "item/ItemEdit.h"

#include "common/Error.h"
#include "item/BatchCommit.h"
#include "item/FieldCodec.h"
#include "item/ItemBytes.h"
#include "item/ItemFile.h"

namespace pw {

ItemEdit ItemEdit::open(const std::string& path) {
    std::string bytes = readItemFile(path);
    checkItemSize(bytes, path);
    ItemEdit edit(path, bytes, bytes);
    edit.expectOnDisk(bytes);
    return edit;
}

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
    BatchCommit batch(places);
    Committed done = batch.add(*this);
    if (auto failure = batch.run().front())
        std::rethrow_exception(failure);
    done.messages = batch.messagesWritten();
    return done;
}

} // namespace pw
