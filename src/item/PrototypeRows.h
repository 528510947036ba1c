#pragma once

// Rows that several field tables share, as macros that expand into the rows
// of the table that invokes them (PROTO_FIELD, PROTO_BITS; see
// CritterFields.def): one copy of each, whatever the offsets and ids of the
// kind that has it.

// clang-format off

// The fields every prototype but an item begins with: P the table's id
// prefix, A its first part, FOLDER its folder's name and MESSAGES its message
// file's name. Byte 0 is the prototype's type, which the record type itself
// stands for.
#define PROTO_HEAD_ROWS(P, A, FOLDER, MESSAGES) \
    PROTO_FIELD(P##Id, "id", A, 1, Low24, None, 0, "prototype ID: line of proto/" FOLDER "/" FOLDER ".lst (byte 0 holds the type)") \
    PROTO_FIELD(P##TextId, "textId", A, 4, Int32, None, 0, "key of the name in " MESSAGES ", by convention ID x 100; -1 no text") \
    PROTO_FIELD(P##Name, "name", A, 0, Text, ItemName, 0, "name: " MESSAGES " entry textId") \
    PROTO_FIELD(P##Description, "description", A, 0, Text, ItemDescription, 0, "description: " MESSAGES " entry textId + 1") \
    PROTO_FIELD(P##Art, "art", A, 8, Int32, Art, 0, "art number: bits 0-11 the line of art/" FOLDER "/" FOLDER ".lst (from 0), bits 24-27 the art type")

// The light of every prototype but items (whose table has its own) and
// tiles, which have none.
#define PROTO_LIGHT_ROWS(P, A) \
    PROTO_FIELD(P##LightRadius, "light.radius", A, 12, Int32, None, 0, "light radius in hexes, 0-8") \
    PROTO_FIELD(P##LightIntensity, "light.intensity", A, 16, Int32, None, 0, "light intensity, 0-65536 (65536 the brightest)")

// The flags and action flags of every prototype but items, under the items'
// names: FLAGS and ACTIONS the offsets of the two 32-bit numbers (20 and 24,
// a tile's 12 and 16), NOTE what the table adds about the rest of the action
// flags. Every bit of both numbers belongs to exactly one field.
#define PROTO_FLAG_ROWS(P, A, FLAGS, ACTIONS, NOTE) \
    PROTO_BITS(P##FlagFlat, "flags.flat", A, FLAGS, Bit, 0x00000008u, "flat: drawn under other objects") \
    PROTO_BITS(P##FlagNoBlock, "flags.noBlock", A, FLAGS, Bit, 0x00000010u, "does not block its hex") \
    PROTO_BITS(P##FlagLighting, "flags.lighting", A, FLAGS, Bit, 0x00000020u, "lighting") \
    PROTO_BITS(P##FlagMultiHex, "flags.multiHex", A, FLAGS, Bit, 0x00000800u, "takes several hexes") \
    PROTO_BITS(P##FlagNoHighlight, "flags.noHighlight", A, FLAGS, Bit, 0x00001000u, "not highlighted") \
    PROTO_BITS(P##FlagTransRed, "flags.transRed", A, FLAGS, Bit, 0x00004000u, "red transparency") \
    PROTO_BITS(P##FlagTransNone, "flags.transNone", A, FLAGS, Bit, 0x00008000u, "no transparency") \
    PROTO_BITS(P##FlagTransWall, "flags.transWall", A, FLAGS, Bit, 0x00010000u, "wall transparency") \
    PROTO_BITS(P##FlagTransGlass, "flags.transGlass", A, FLAGS, Bit, 0x00020000u, "glass transparency") \
    PROTO_BITS(P##FlagTransSteam, "flags.transSteam", A, FLAGS, Bit, 0x00040000u, "steam transparency") \
    PROTO_BITS(P##FlagTransEnergy, "flags.transEnergy", A, FLAGS, Bit, 0x00080000u, "energy transparency") \
    PROTO_BITS(P##FlagWallTransEnd, "flags.wallTransEnd", A, FLAGS, Bit, 0x10000000u, "wall transparency end") \
    PROTO_BITS(P##FlagLightThrough, "flags.lightThrough", A, FLAGS, Bit, 0x20000000u, "light passes through") \
    PROTO_BITS(P##FlagShootThrough, "flags.shootThrough", A, FLAGS, Bit, 0x80000000u, "shots pass through") \
    PROTO_BITS(P##FlagsOther, "flags.other", A, FLAGS, Masked, 0x4FF027C7u, "the bits of the flags that no flag above names") \
    PROTO_BITS(P##FlagUse, "flags.use", A, ACTIONS, Bit, 0x00000800u, "can be used") \
    PROTO_BITS(P##FlagUseOn, "flags.useOn", A, ACTIONS, Bit, 0x00001000u, "can be used on something") \
    PROTO_BITS(P##FlagLook, "flags.look", A, ACTIONS, Bit, 0x00002000u, "can be looked at") \
    PROTO_BITS(P##FlagTalk, "flags.talk", A, ACTIONS, Bit, 0x00004000u, "can be talked to") \
    PROTO_BITS(P##FlagPickUp, "flags.pickUp", A, ACTIONS, Bit, 0x00008000u, "can be picked up") \
    PROTO_BITS(P##FlagsMoreOther, "flags.moreOther", A, ACTIONS, Masked, 0xFFFF07FFu, "the bits of the action flags that no flag above names" NOTE)

// A creature's 35 statistics in file order (stat.msg 100 + i names the i-th):
// X(id, the stable name after "base." and "bonus.", meaning).
#define CRITTER_STATS(X) \
    X(Strength, "strength", "strength, 1-10") \
    X(Perception, "perception", "perception, 1-10") \
    X(Endurance, "endurance", "endurance, 1-10") \
    X(Charisma, "charisma", "charisma, 1-10") \
    X(Intelligence, "intelligence", "intelligence, 1-10") \
    X(Agility, "agility", "agility, 1-10") \
    X(Luck, "luck", "luck, 1-10") \
    X(HitPoints, "hitPoints", "hit points") \
    X(ActionPoints, "actionPoints", "action points") \
    X(ArmorClass, "armorClass", "armor class") \
    X(UnarmedDamage, "unarmedDamage", "unarmed damage") \
    X(MeleeDamage, "meleeDamage", "melee damage") \
    X(CarryWeight, "carryWeight", "carry weight") \
    X(Sequence, "sequence", "sequence") \
    X(HealingRate, "healingRate", "healing rate") \
    X(CriticalChance, "criticalChance", "critical chance") \
    X(BetterCriticals, "betterCriticals", "better criticals") \
    X(ThresholdNormal, "threshold.normal", "damage threshold, normal") \
    X(ThresholdLaser, "threshold.laser", "damage threshold, laser") \
    X(ThresholdFire, "threshold.fire", "damage threshold, fire") \
    X(ThresholdPlasma, "threshold.plasma", "damage threshold, plasma") \
    X(ThresholdElectric, "threshold.electric", "damage threshold, electric") \
    X(ThresholdEmp, "threshold.emp", "damage threshold, EMP") \
    X(ThresholdExplosion, "threshold.explosion", "damage threshold, explosions") \
    X(ResistanceNormal, "resistance.normal", "damage resistance %, normal") \
    X(ResistanceLaser, "resistance.laser", "damage resistance %, laser") \
    X(ResistanceFire, "resistance.fire", "damage resistance %, fire") \
    X(ResistancePlasma, "resistance.plasma", "damage resistance %, plasma") \
    X(ResistanceElectric, "resistance.electric", "damage resistance %, electric") \
    X(ResistanceEmp, "resistance.emp", "damage resistance %, EMP") \
    X(ResistanceExplosion, "resistance.explosion", "damage resistance %, explosions") \
    X(ResistanceRadiation, "resistance.radiation", "radiation resistance %") \
    X(ResistancePoison, "resistance.poison", "poison resistance %") \
    X(Age, "age", "age") \
    X(Gender, "gender", "gender: 0 male, 1 female")

// A creature's 18 skills in file order (skill.msg 100 + j names the j-th):
// X(id, the stable name after "skill.").
#define CRITTER_SKILLS(X) \
    X(SmallGuns, "smallGuns") \
    X(BigGuns, "bigGuns") \
    X(EnergyWeapons, "energyWeapons") \
    X(Unarmed, "unarmed") \
    X(Melee, "melee") \
    X(Throwing, "throwing") \
    X(FirstAid, "firstAid") \
    X(Doctor, "doctor") \
    X(Sneak, "sneak") \
    X(Lockpick, "lockpick") \
    X(Steal, "steal") \
    X(Traps, "traps") \
    X(Science, "science") \
    X(Repair, "repair") \
    X(Speech, "speech") \
    X(Barter, "barter") \
    X(Gambling, "gambling") \
    X(Outdoorsman, "outdoorsman")

// clang-format on
