/*
 * Turns the number a record field holds into the text shown beside it, by looking it up in message
 * files, list files and the AI packet table. nameView takes the fields whose lookup needs the
 * record's bytes or a special key, and hands the rest to listName, which works from the number
 * alone. Files are read on first use into maps keyed by path, with lists keyed by the address of
 * the path string as a shortcut in front. The views handed out point into these caches, so forget
 * ends their validity.
 */
#include "item/FieldNamer.h"

#include "common/FileIo.h"
#include "common/NumberText.h"
#include "item/ItemBytes.h"
#include "item/RecordType.h"
#include "text/AiPackets.h"
#include "text/ListFile.h"
#include "text/MessageIndex.h"
#include "text/NameKeys.h"
#include "text/TextFile.h"

namespace pw {

FieldNamer::FieldNamer(TextFilePaths paths) : m_paths(std::move(paths)) {}
// Defined here because destroying the unique_ptr members needs the complete MessageIndex, which
// the header only declares.
FieldNamer::~FieldNamer() = default;

// The address lists hold pointers into m_messages and m_lines, so they must be emptied together
// with those maps.
void FieldNamer::forget() {
    m_aiPackets.reset();
    m_byAddress.clear();
    m_linesByAddress.clear();
    m_messages.clear();
    m_lines.clear();
}

const MessageIndex& FieldNamer::index(const std::string& path) {
    // `path` is one of m_paths's, which stay: known by its address, a file's
    // index is found without comparing paths.
    for (const auto& [known, found] : m_byAddress)
        if (known == &path)
            return *found;
    // If the read throws, a null entry stays in the map; the test below then makes the next call
    // try the file again.
    auto& index = m_messages[path];
    if (!index)
        index = std::make_unique<MessageIndex>(readTextFile(resolveFileName(path)));
    // The pointer stays good while other files are added, since each index has its own heap
    // allocation.
    m_byAddress.emplace_back(&path, index.get());
    return *index;
}

std::string_view FieldNamer::message(const std::string& path, std::string_view key) {
    return index(path).textView(key);
}

const std::vector<std::string>& FieldNamer::lines(const std::string& path) {
    for (const auto& [known, found] : m_linesByAddress) // as in index()
        if (known == &path)
            return *found;
    // An empty list is a valid result, so presence is tested with find; a load that throws stores
    // nothing and is retried at the next call.
    auto found = m_lines.find(path);
    if (found == m_lines.end())
        found = m_lines.emplace(path, loadListFile(path)).first;
    // Map nodes do not move on insertion, so the address of this vector holds until m_lines is
    // cleared.
    m_linesByAddress.emplace_back(&path, &found->second);
    return found->second;
}

std::string FieldNamer::itemName(std::int32_t textId) {
    return recordName(kItemRecord, textId);
}

std::string FieldNamer::itemDescription(std::int32_t textId) {
    return recordDescription(kItemRecord, textId);
}

// messagePath is a pointer to member, so the argument is a string inside m_paths itself, as
// index() requires; a temporary copy would break its address lookup.
std::string FieldNamer::recordName(const RecordType& record, std::int32_t textId) {
    return std::string(index(m_paths.*record.messagePath).textOfNumber(textId));
}

std::string FieldNamer::recordDescription(const RecordType& record, std::int32_t textId) {
    return std::string(message(m_paths.*record.messagePath, record.descriptionKey(textId)));
}

std::string FieldNamer::statName(int stat) {
    return std::string(message(m_paths.statMsgFile, std::to_string(100 + stat)));
}

std::string FieldNamer::skillName(int skill) {
    return std::string(message(m_paths.skillMsgFile, std::to_string(100 + skill)));
}

const std::map<std::int32_t, std::string>& FieldNamer::aiPackets() {
    if (!m_aiPackets)
        m_aiPackets = loadAiPackets(m_paths.aiTxtFile);
    return *m_aiPackets;
}

std::optional<std::string_view> FieldNamer::listName(const FieldSpec& field, std::int64_t value) {
    auto fromMessage = [&](const std::string& path,
                           std::optional<std::string> key) -> std::optional<std::string_view> {
        if (!key)
            return std::nullopt;
        return message(path, *key);
    };
    // Numbers beyond 32 bits become -1 here instead of wrapping round to some other valid number.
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
            return kMinStat2Text;
        return fromMessage(m_paths.statMsgFile, statKey(small));
    case FieldNaming::Stat:
        return fromMessage(m_paths.statMsgFile, statKey(small));
    case FieldNaming::CalibreList:
        return fromMessage(m_paths.protoMsgFile, calibreListKey(small));
    case FieldNaming::ItemType:
        return itemTypeName(small);
    case FieldNaming::AttackMode:
        return attackModeName(small);
    case FieldNaming::WeaponLooks:
        return weaponLooksName(small);
    case FieldNaming::ProjectileFile:
        return projectileFileName(small);
    case FieldNaming::ProtoMessage:
        // Keeps the key within 32 bits: with a nameBase of 300, value 2 looks up "302", and values
        // above 2147483347 have no name.
        if (value < 0 || value > 2147483647LL - field.nameBase)
            return std::nullopt;
        return message(m_paths.protoMsgFile, std::to_string(field.nameBase + value));
    case FieldNaming::HeadArt:
        // -1 is no head; the line is the low 12 bits, as of every art number.
        if (value == -1)
            return std::nullopt;
        return listEntry(lines(m_paths.headsLstFile), value & 0xFFF);
    case FieldNaming::AiPacket: {
        const auto& packets = aiPackets();
        const auto found = packets.find(small);
        // Comparing with the full value rejects a packet numbered -1 that was found only because
        // small stands for an out-of-range number.
        if (found == packets.end() || found->first != value)
            return std::nullopt;
        return std::string_view(found->second);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::string> FieldNamer::nameOf(const FieldSpec& field, std::string_view item) {
    auto name = nameView(field, item);
    if (!name)
        return std::nullopt;
    return std::string(*name);
}

// No value means the number has no name; an empty view means a lookup was made, or none applied,
// and gave no text.
std::optional<std::string_view> FieldNamer::nameView(const FieldSpec& field,
                                                     std::string_view item) {
    auto idText = [&] { return intToStr(static_cast<std::int32_t>(readFieldValue(item, field))); };
    switch (field.naming) {
    case FieldNaming::None:
        return std::nullopt;
    case FieldNaming::ItemName:
    case FieldNaming::ItemDescription: {
        const RecordType& record = recordTypeOfField(field);
        // The ID comes from the record's text ID field, as the name and description fields have no
        // bytes of their own.
        auto id = static_cast<std::int32_t>(readFieldValue(item, fieldSpec(record.textIdField)));
        const MessageIndex& names = index(m_paths.*record.messagePath);
        return field.naming == FieldNaming::ItemName ? names.textOfNumber(id)
                                                     : names.textView(record.descriptionKey(id));
    }
    case FieldNaming::Art: {
        const auto value = readFieldValue(item, field);
        if (value == -1)
            return std::nullopt;
        return listEntry(lines(m_paths.*recordTypeOfField(field).artList), value & 0xFFF);
    }
    case FieldNaming::Material: {
        std::string id = idText();
        std::string_view name = message(m_paths.protoMsgFile, materialKey(id));
        // The second key is tried only when the first gives no text and a fallback exists for this
        // ID.
        if (auto fallback = materialFallbackKey(id); name.empty() && fallback)
            name = message(m_paths.protoMsgFile, *fallback);
        return name;
    }
    case FieldNaming::DamageType:
        return message(m_paths.protoMsgFile, damageTypeKey(idText()));
    case FieldNaming::Calibre:
        return message(m_paths.protoMsgFile, calibreKey(idText()));
    case FieldNaming::Projectile: {
        // The projectile number does not say which message file it belongs to; another field of
        // the same record decides that.
        const FieldSpec& file = fieldSpec(FieldId::ProjectileFile);
        switch (projectileFileOf(static_cast<int>(readFieldValue(item, file)))) {
        case ProjectileFile::ProCrit:
            return message(m_paths.proCritMsgFile, projectileKey(idText()));
        case ProjectileFile::ProMisc:
            return message(m_paths.proMiscMsgFile, projectileKey(idText()));
        case ProjectileFile::None:
            return std::string_view();
        }
        return std::string_view();
    }
    case FieldNaming::DefaultAmmo:
        return message(m_paths.proItemMsgFile, shownDefaultAmmoKey(idText()));
    default:
        return listName(field, readFieldValue(item, field));
    }
}

} // namespace pw
