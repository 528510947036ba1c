#include "item/FieldNamer.h"

#include "common/FileIo.h"
#include "common/NumberText.h"
#include "item/ItemBytes.h"
#include "text/ListFile.h"
#include "text/MessageIndex.h"
#include "text/NameKeys.h"
#include "text/TextFile.h"

namespace pw {

FieldNamer::FieldNamer(TextFilePaths paths) : m_paths(std::move(paths)) {}
FieldNamer::~FieldNamer() = default;

void FieldNamer::forget() {
    m_messages.clear();
    m_lines.clear();
}

std::string FieldNamer::message(const std::string& path, const std::string& key) {
    auto& index = m_messages[path];
    if (!index)
        index = std::make_unique<MessageIndex>(readTextFile(resolveFileName(path)));
    return index->text(key);
}

const std::vector<std::string>& FieldNamer::lines(const std::string& path) {
    auto found = m_lines.find(path);
    if (found == m_lines.end())
        found = m_lines.emplace(path, loadListFile(path)).first;
    return found->second;
}

std::string FieldNamer::itemName(std::int32_t textId) {
    return message(m_paths.proItemMsgFile, itemNameKey(textId));
}

std::string FieldNamer::itemDescription(std::int32_t textId) {
    return message(m_paths.proItemMsgFile, itemDescriptionKey(textId));
}

std::optional<std::string> FieldNamer::listName(const FieldSpec& field, std::int64_t value) {
    auto fixed = [](std::optional<std::string_view> entry) -> std::optional<std::string> {
        if (!entry)
            return std::nullopt;
        return std::string(*entry);
    };
    auto fromMessage = [&](const std::string& path,
                           std::optional<std::string> key) -> std::optional<std::string> {
        if (!key)
            return std::nullopt;
        return message(path, *key);
    };
    const int small =
        value >= -2147483648LL && value <= 2147483647LL ? static_cast<int>(value) : -1;
    switch (field.naming) {
    case FieldNaming::GroundArt:
        return listEntry(lines(m_paths.itemsLstFile), value);
    case FieldNaming::InventoryArt:
        return listEntry(lines(m_paths.invenLstFile), value);
    case FieldNaming::CritterLooks:
        return listEntry(lines(m_paths.critLstFile), value);
    case FieldNaming::Stat1:
        if (value == kMinStat2Value)
            return std::string(kMinStat2Text);
        return fromMessage(m_paths.statMsgFile, statKey(small));
    case FieldNaming::Stat:
        return fromMessage(m_paths.statMsgFile, statKey(small));
    case FieldNaming::CalibreList:
        return fromMessage(m_paths.protoMsgFile, calibreListKey(small));
    case FieldNaming::ItemType:
        return fixed(itemTypeName(small));
    case FieldNaming::AttackMode:
        return fixed(attackModeName(small));
    case FieldNaming::WeaponLooks:
        return fixed(weaponLooksName(small));
    case FieldNaming::ProjectileFile:
        return fixed(projectileFileName(small));
    default:
        return std::nullopt;
    }
}

std::optional<std::string> FieldNamer::nameOf(const FieldSpec& field, std::string_view item) {
    auto idText = [&] { return intToStr(static_cast<std::int32_t>(readFieldValue(item, field))); };
    switch (field.naming) {
    case FieldNaming::None:
        return std::nullopt;
    case FieldNaming::ItemName:
    case FieldNaming::ItemDescription: {
        auto id = static_cast<std::int32_t>(readFieldValue(item, fieldSpec(FieldId::TextId)));
        return field.naming == FieldNaming::ItemName ? itemName(id) : itemDescription(id);
    }
    case FieldNaming::Material: {
        std::string id = idText();
        std::string name = message(m_paths.protoMsgFile, materialKey(id));
        if (auto fallback = materialFallbackKey(id); name.empty() && fallback)
            name = message(m_paths.protoMsgFile, *fallback);
        return name;
    }
    case FieldNaming::DamageType:
        return message(m_paths.protoMsgFile, damageTypeKey(idText()));
    case FieldNaming::Calibre:
        return message(m_paths.protoMsgFile, calibreKey(idText()));
    case FieldNaming::Projectile: {
        const FieldSpec& file = fieldSpec(FieldId::ProjectileFile);
        switch (projectileFileOf(static_cast<int>(readFieldValue(item, file)))) {
        case ProjectileFile::ProCrit:
            return message(m_paths.proCritMsgFile, projectileKey(idText()));
        case ProjectileFile::ProMisc:
            return message(m_paths.proMiscMsgFile, projectileKey(idText()));
        case ProjectileFile::None:
            return std::string();
        }
        return std::string();
    }
    case FieldNaming::DefaultAmmo:
        return message(m_paths.proItemMsgFile, shownDefaultAmmoKey(idText()));
    default:
        return listName(field, readFieldValue(item, field));
    }
}

} // namespace pw
