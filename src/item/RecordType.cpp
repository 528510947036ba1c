#include "item/RecordType.h"

#include "common/Error.h"
#include "item/FieldCodec.h"
#include "item/ItemsList.h"
#include "text/NameKeys.h"
#include "text/TextFilePaths.h"

namespace pw {
namespace {

constexpr RecordPart kItemParts[] = {
    {Area::Header, kHeaderSize}, {Area::Armor, 72}, {Area::Container, 8}, {Area::Drug, 68},
    {Area::Weapon, 65},          {Area::Ammo, 24},
};

constexpr FormerName kItemFormerNames[] = {{"reloadAp", FieldId::CriticalFailure}};

} // namespace

const RecordType kItemRecord{
    "item",          kItemFields,    kItemFormerNames, kItemParts,
    kKindCodeOffset, kItemKinds,     FieldId::Kind,    kProItemMsg.fileName,
    FieldId::TextId, kItemsListName, "proto/items",
};

int RecordType::sizeOf(Area part) const {
    for (const auto& p : parts)
        if (p.area == part)
            return p.size;
    return 0;
}

void RecordType::checkSize(std::string_view record, const std::string& path) const {
    if (record.size() < static_cast<std::size_t>(headerSize()))
        throw Error("\"" + path + "\" is not an " + std::string(noun) + " file: it has " +
                    std::to_string(record.size()) + " bytes, fewer than the " +
                    std::to_string(headerSize()) + " of the header");
}

int RecordType::fullSize(int code) const {
    const auto block = blockOf(code);
    return headerSize() + (block ? sizeOf(*block) : 0);
}

const FieldSpec* RecordType::findField(std::string_view stableName) const {
    for (const auto& field : fields)
        if (field.name == stableName)
            return &field;
    for (const auto& former : formerNames)
        if (former.name == stableName)
            return &fieldSpec(former.field);
    return nullptr;
}

std::optional<std::int32_t> RecordType::textId(std::string_view head) const {
    const FieldSpec& field = fieldSpec(textIdField);
    if (head.size() < static_cast<std::size_t>(field.offset + field.width()))
        return std::nullopt;
    return static_cast<std::int32_t>(
        decodeField(field, reinterpret_cast<const std::uint8_t*>(head.data())));
}

std::string RecordType::nameKey(std::int32_t textId) const {
    return itemNameKey(textId);
}

std::string RecordType::descriptionKey(std::int32_t textId) const {
    return itemDescriptionKey(textId);
}

} // namespace pw
