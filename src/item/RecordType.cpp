/*
 * Describes the six kinds of prototype file as constant tables and answers questions about a file
 * from them. The first byte of a file selects its type: findRecordType() uses it as an index, and
 * recordTypeOf() adds the size check and the errors. The methods of RecordType work on the tables
 * alone, so sizes, kinds and names are changed in the data and not in the code.
 */
#include "item/RecordType.h"

#include "common/AsciiText.h"
#include "common/Error.h"
#include "item/FieldCodec.h"
#include "item/ItemsList.h"
#include "text/NameKeys.h"

namespace pw {
namespace {

// The first part is in every record of the type; the others are blocks, of which the record's kind
// selects one. Sizes are in bytes.
constexpr RecordPart kItemParts[] = {
    {Area::Header, kHeaderSize}, {Area::Armor, 72}, {Area::Container, 8}, {Area::Drug, 68},
    {Area::Weapon, 65},          {Area::Ammo, 24},
};
// A second name for a field: findField() answers "reloadAp" with the row of CriticalFailure.
constexpr FormerName kItemFormerNames[] = {{"reloadAp", FieldId::CriticalFailure}};

constexpr RecordPart kCritterParts[] = {{Area::Critter, 412}};
constexpr RecordPart kSceneryParts[] = {
    {Area::Scenery, 41}, {Area::Door, 8},   {Area::Stairs, 8},
    {Area::Elevator, 8}, {Area::Ladder, 4}, {Area::Generic, 4},
};
constexpr RecordPart kWallParts[] = {{Area::Wall, 36}};
constexpr RecordPart kTileParts[] = {{Area::Tile, 28}};
constexpr RecordPart kMiscParts[] = {{Area::MiscObject, 28}};

// A scenery's subtypes, by the code at bytes 32-35; both ladders share a block.
constexpr RecordKind kScenerySubtypes[] = {
    {"door", "Door", Area::Door},
    {"stairs", "Stairs", Area::Stairs},
    {"elevator", "Elevator", Area::Elevator},
    {"ladderBottom", "Ladder bottom", Area::Ladder},
    {"ladderTop", "Ladder top", Area::Ladder},
    {"generic", "Generic", Area::Generic},
};

} // namespace

// The six descriptions are filled by position, so a member added to RecordType or moved in it has
// to be followed in each of them.
const RecordType kItemRecord{
    "item",
    0,
    kItemFields,
    kItemFormerNames,
    kItemParts,
    0,
    kKindCodeOffset,
    1,
    kItemKinds,
    FieldId::Kind,
    "pro_item.msg",
    &TextFilePaths::proItemMsgFile,
    FieldId::ItemId,
    FieldId::TextId,
    kItemsListName,
    "proto/items",
    &TextFilePaths::itemsLstFile,
};

// The -1, 0, {} and nullopt belong together and mean that the type has no kinds. The 4 after the
// parts is the tail, which fullSize() counts on top of the 412 bytes.
const RecordType kCritterRecord{
    "critter",
    1,
    kCritterFields,
    {},
    kCritterParts,
    4,
    -1,
    0,
    {},
    std::nullopt,
    "pro_crit.msg",
    &TextFilePaths::proCritMsgFile,
    FieldId::CritterId,
    FieldId::CritterTextId,
    "critters.lst",
    "proto/critters",
    &TextFilePaths::critLstFile,
};

// The subtype code is the 4 bytes from 32 on. They lie within the 41 bytes of the first part, so
// the code can be read before the size of the block is known.
const RecordType kSceneryRecord{
    "scenery",
    2,
    kSceneryFields,
    {},
    kSceneryParts,
    0,
    32,
    4,
    kScenerySubtypes,
    FieldId::ScenerySubtype,
    "pro_scen.msg",
    &TextFilePaths::proScenMsgFile,
    FieldId::SceneryId,
    FieldId::SceneryTextId,
    "scenery.lst",
    "proto/scenery",
    &TextFilePaths::sceneryLstFile,
};

const RecordType kWallRecord{
    "wall",
    3,
    kWallFields,
    {},
    kWallParts,
    0,
    -1,
    0,
    {},
    std::nullopt,
    "pro_wall.msg",
    &TextFilePaths::proWallMsgFile,
    FieldId::WallId,
    FieldId::WallTextId,
    "walls.lst",
    "proto/walls",
    &TextFilePaths::wallsLstFile,
};

const RecordType kTileRecord{
    "tile",
    4,
    kTileFields,
    {},
    kTileParts,
    0,
    -1,
    0,
    {},
    std::nullopt,
    "pro_tile.msg",
    &TextFilePaths::proTileMsgFile,
    FieldId::TileId,
    FieldId::TileTextId,
    "tiles.lst",
    "proto/tiles",
    &TextFilePaths::tilesLstFile,
};

const RecordType kMiscRecord{
    "misc",
    5,
    kMiscFields,
    {},
    kMiscParts,
    0,
    -1,
    0,
    {},
    std::nullopt,
    "pro_misc.msg",
    &TextFilePaths::proMiscMsgFile,
    FieldId::MiscId,
    FieldId::MiscTextId,
    "misc.lst",
    "proto/misc",
    &TextFilePaths::miscLstFile,
};

namespace {

// The position in this array is the type byte of the files, so the order must not change and must
// match the number in each description.
const RecordType* const kRecordTypes[] = {&kItemRecord, &kCritterRecord, &kSceneryRecord,
                                          &kWallRecord, &kTileRecord,    &kMiscRecord};

} // namespace

std::string withArticle(std::string_view noun) {
    // Kind labels come here too: "an elevator", "an armor".
    const bool vowel =
        !noun.empty() && std::string_view("aeiouAEIOU").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

void requireRecordType(const RecordType& expected, std::string_view bytes,
                       const std::string& path) {
    // A valid type other than the expected one is reported first, with both nouns, even when the
    // file is also too short.
    const RecordType* found = findRecordType(bytes);
    if (found && found != &expected)
        throw Error("\"" + path + "\" is " + withArticle(found->noun) + " prototype, not " +
                    withArticle(expected.noun));
    // Called for its errors, not its result: it throws for an empty file, an unknown type byte or
    // a file that is too short.
    recordTypeOf(bytes, path);
}

std::span<const RecordType* const> recordTypes() {
    return kRecordTypes;
}

const RecordType* findRecordType(std::string_view bytes) {
    if (bytes.empty())
        return nullptr;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xFF becomes 255, which is
    // past the table and gives null.
    const auto type = static_cast<unsigned char>(bytes[0]);
    return type < std::size(kRecordTypes) ? kRecordTypes[type] : nullptr;
}

const RecordType& recordTypeOf(std::string_view bytes, const std::string& path) {
    const RecordType* record = findRecordType(bytes);
    if (!record) {
        if (bytes.empty())
            throw Error("\"" + path + "\" is not a prototype file: it is empty");
        throw Error("\"" + path + "\" is not a prototype file: its type byte (byte 0) is " +
                    std::to_string(static_cast<unsigned char>(bytes[0])) +
                    ", none of 0 item, 1 critter, 2 scenery, 3 wall, 4 tile, 5 misc");
    }
    // After this the caller can rely on the first part being there in full; the block may still be
    // cut short.
    record->checkSize(bytes, path);
    return *record;
}

const RecordType* recordTypeNamed(std::string_view label) {
    for (const RecordType* record : kRecordTypes)
        if (equalIgnoringAsciiCase(label, record->noun))
            return record;
    return nullptr;
}

const RecordType& recordTypeOfField(const FieldSpec& field) {
    for (const RecordType* record : kRecordTypes)
        if (record->owns(field))
            return *record;
    return kItemRecord; // every field is in a table: not reached
}

// Only the last name of the path counts, with either kind of slash and in any ASCII case:
// "data/proto/ITEMS/" is cut to "ITEMS" and matches the "items" of "proto/items". An empty path
// matches nothing.
const RecordType* recordTypeOfFolder(std::string_view folder) {
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.remove_suffix(1);
    const auto cut = folder.find_last_of("/\\");
    const std::string_view name = cut == std::string_view::npos ? folder : folder.substr(cut + 1);
    for (const RecordType* record : kRecordTypes) {
        const std::string_view own = record->gameFolder.substr(record->gameFolder.find('/') + 1);
        if (equalIgnoringAsciiCase(name, own))
            return record;
    }
    return nullptr;
}

// Gives 0 for a part this type does not have.
int RecordType::sizeOf(Area part) const {
    for (const auto& p : parts)
        if (p.area == part)
            return p.size;
    return 0;
}

// The first kind with the block wins, so for the block both ladders share this is the label of the
// bottom one.
std::string_view RecordType::labelOfBlock(Area block) const {
    for (const auto& kind : kinds)
        if (kind.block == block)
            return kind.label;
    return {};
}

// Checks a lower bound only. A missing tail, a short block or extra bytes pass here; isWholeSize()
// is the exact test.
void RecordType::checkSize(std::string_view record, const std::string& path) const {
    if (record.size() < static_cast<std::size_t>(headerSize()))
        throw Error("\"" + path + "\" is not " + withArticle(noun) + " file: it has " +
                    std::to_string(record.size()) + " bytes, fewer than the " +
                    std::to_string(headerSize()) + " of " +
                    (hasKinds() ? std::string("the header") : withArticle(noun)));
}

// A door has 41 + 8 = 49 bytes, a critter 412 + 4 = 416. A code without a block adds nothing.
int RecordType::fullSize(int code) const {
    const auto block = blockOf(code);
    return headerSize() + (block ? sizeOf(*block) : 0) + tailSize;
}

bool RecordType::isWholeSize(int code, std::size_t size) const {
    const auto full = static_cast<std::size_t>(fullSize(code));
    // The tail may be there or be missing as a whole: a critter file of 416 or 412 bytes is
    // accepted, one of 414 is not. Where tailSize is 0 both tests are the same.
    return size == full || size + static_cast<std::size_t>(tailSize) == full;
}

// Present names are searched before former ones, so a former name cannot hide a field. Letter case
// counts. The result points into the constant tables and stays valid.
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
    // `head` may be just the start of a file, as long as it reaches the last byte of the text id.
    // decodeField() gets a bare pointer and no length, so the check has to be made here.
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

// Joined with a forward slash, as in "proto/critters/critters.lst".
std::string RecordType::gameListPath() const {
    return std::string(gameFolder) + "/" + std::string(listFile);
}

} // namespace pw
