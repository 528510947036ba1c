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
    return ItemEdit(path, bytes, bytes);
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
        setKind(static_cast<int>(value));
        return;
    }
    if (field.isText() || !has(field))
        throw Error(std::string(field.name) + " is not a field of this " +
                    std::string(itemKindLabel(kindCode())) + " item of " +
                    std::to_string(m_bytes.size()) + " bytes");
    writeFieldValue(m_bytes, field, value);
}

void ItemEdit::setKind(int code) {
    const int old = kindCode();
    // The block's fields follow the kind code; another block cannot be made
    // field by field.
    if (kindTextOf(old) != kindTextOf(code))
        throw Error("kind " + std::to_string(code) + " (" + std::string(itemKindLabel(code)) +
                    ") does not match the fields of this " + std::string(itemKindLabel(old)) +
                    " item");
    writeFieldValue(m_bytes, fieldSpec(FieldId::Kind), code);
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
