/*
 * Ties field ids of the item table to the object names of the controls that show them, as
 * compile-time data with one lookup over it. The item form asks for a name through controlName,
 * falls back to the field's own name when the answer is empty, and then looks for a child of the
 * page with that object name. Whether that child is a line edit, a combo box or a check box
 * decides how the field is shown and how its edits reach the document.
 */
#pragma once

#include "item/ItemFields.h"

#include <string_view>

namespace pw::ui {

// The main window's control of each field of the item table, by field: the
// name the form finds it by and tests and screen readers know it by. A field
// without a row here gets a row of its own among its page's other fields.
struct FieldControl {
    // The lookup key. An id belongs in one row only, since a second row for it would never be
    // reached.
    FieldId field;
    // Compared with the control's object name letter by letter, so the mixed spellings matter:
    // "fireArtIDField" and "textIDfield" differ in the case of one letter. The form also finds
    // some lists by literals of its own, such as "groundArtList", and a rename has to reach those
    // too.
    std::string_view name;
};

// Row order is free: the form walks the record's fields, not this table, and sorts what it binds.
// A name that matches no control raises no error; the field is just left unbound. In the
// effectField names the first digit is the time and the second the effect, so Effect3MidTerm is
// "effectField23".
inline constexpr FieldControl kItemControls[] = {
    {FieldId::Kind, "iTypeList"},
    {FieldId::ItemId, "itemIDfield"},
    {FieldId::TextId, "textIDfield"},
    {FieldId::Name, "nameField"},
    {FieldId::Description, "descField"},
    {FieldId::GroundArt, "groundArtList"},
    {FieldId::InventoryArt, "invenArtList"},
    {FieldId::Material, "materialIDfield"},
    {FieldId::Weight, "weightField"},
    {FieldId::Price, "priceField"},
    {FieldId::LightRadius, "lightRadiusField"},
    {FieldId::LightIntensity, "lightIntensityField"},
    {FieldId::FlagFlat, "flatBox"},
    {FieldId::FlagNoBlock, "noBlockBox"},
    {FieldId::FlagLighting, "lightingBox"},
    {FieldId::FlagMultiHex, "multiHexBox"},
    {FieldId::FlagNoHighlight, "noHighlightBox"},
    {FieldId::FlagTransRed, "transRedBox"},
    {FieldId::FlagTransNone, "transNoneBox"},
    {FieldId::FlagTransWall, "transWallBox"},
    {FieldId::FlagTransGlass, "transGlassBox"},
    {FieldId::FlagTransSteam, "transSteamBox"},
    {FieldId::FlagTransEnergy, "transEnergyBox"},
    {FieldId::FlagWallTransEnd, "wallTransEndBox"},
    {FieldId::FlagLightThrough, "lightThroughBox"},
    {FieldId::FlagShootThrough, "shootThroughBox"},
    {FieldId::FlagsOther, "otherFlagsField"},
    {FieldId::FlagBigGun, "bigGunBox"},
    {FieldId::FlagTwoHanded, "twoHandedBox"},
    {FieldId::FlagUse, "useBox"},
    {FieldId::FlagUseOn, "useOnBox"},
    {FieldId::FlagLook, "lookBox"},
    {FieldId::FlagTalk, "talkBox"},
    {FieldId::FlagPickUp, "pickUpBox"},
    {FieldId::FlagHidden, "hiddenBox"},
    {FieldId::FlagsMoreOther, "otherMoreFlagsField"},
    {FieldId::Attack1Mode, "atkMode1List"},
    {FieldId::Attack2Mode, "atkMode2List"},
    {FieldId::Script, "scriptIDfield"},
    {FieldId::ItemSize, "sizeField"},
    {FieldId::Sound, "soundIDfield"},
    {FieldId::ArmorClass, "ACfield"},
    {FieldId::ResistanceNormal, "DRnormalField"},
    {FieldId::ResistanceLaser, "DRlaserField"},
    {FieldId::ResistanceFire, "DRfireField"},
    {FieldId::ResistancePlasma, "DRplasmaField"},
    {FieldId::ResistanceElectric, "DRelectricField"},
    {FieldId::ResistanceEmp, "DRempField"},
    {FieldId::ResistanceExplosion, "DRexpField"},
    {FieldId::ThresholdNormal, "DTnormalField"},
    {FieldId::ThresholdLaser, "DTlaserField"},
    {FieldId::ThresholdFire, "DTfireField"},
    {FieldId::ThresholdPlasma, "DTplasmaField"},
    {FieldId::ThresholdElectric, "DTelectricField"},
    {FieldId::ThresholdEmp, "DTempField"},
    {FieldId::ThresholdExplosion, "DTexpField"},
    {FieldId::ArmorPerk, "armorPerkField"},
    {FieldId::LooksMale, "maleLooksList"},
    {FieldId::LooksFemale, "femaleLooksList"},
    {FieldId::Capacity, "containerCapacity"},
    {FieldId::Effect1Stat, "statList1"},
    {FieldId::Effect2Stat, "statList2"},
    {FieldId::Effect3Stat, "statList3"},
    {FieldId::Effect1Immediate, "effectField11"},
    {FieldId::Effect2Immediate, "effectField12"},
    {FieldId::Effect3Immediate, "effectField13"},
    {FieldId::DelayMidTerm, "midTermField"},
    {FieldId::Effect1MidTerm, "effectField21"},
    {FieldId::Effect2MidTerm, "effectField22"},
    {FieldId::Effect3MidTerm, "effectField23"},
    {FieldId::DelayLongTerm, "longTermField"},
    {FieldId::Effect1LongTerm, "effectField31"},
    {FieldId::Effect2LongTerm, "effectField32"},
    {FieldId::Effect3LongTerm, "effectField33"},
    {FieldId::AddictionChance, "addictionField"},
    {FieldId::AddictionPerk, "drugPerkField"},
    {FieldId::WithdrawTime, "withdrawField"},
    {FieldId::WeaponLooks, "looksList"},
    {FieldId::DamageMin, "minDmgField"},
    {FieldId::DamageMax, "maxDmgField"},
    {FieldId::DamageType, "damageTypeIDfield"},
    {FieldId::Attack1Range, "range1Field"},
    {FieldId::Attack2Range, "range2Field"},
    {FieldId::ProjectileFile, "fireFileList"},
    {FieldId::ProjectileId, "fireArtIDField"},
    {FieldId::MinStrength, "minSTfield"},
    {FieldId::Attack1Ap, "ap1field"},
    {FieldId::Attack2Ap, "ap2field"},
    {FieldId::CriticalFailure, "critFailField"},
    {FieldId::WeaponPerk, "weaponPerkField"},
    {FieldId::AmmoBurst, "burstAmmoField"},
    {FieldId::AmmoCalibre, "ammoTypeIDfield"},
    {FieldId::AmmoDefault, "ammoIDfield"},
    {FieldId::AmmoCapacity, "capacityField"},
    {FieldId::FireSound, "fireSoundIDfield"},
    {FieldId::Calibre, "ammoTypeList"},
    {FieldId::MagazineSize, "ammo_capacity"},
    {FieldId::ModifierAc, "ACmodField"},
    {FieldId::ModifierDr, "DRmodField"},
    {FieldId::ModifierAcDamage, "ACdmgMod"},
    {FieldId::ModifierDrDamage, "DRdmgMod"},
};

// The control of a field; empty for one that has none of its own.
constexpr std::string_view controlName(FieldId id) {
    // A plain scan that stops at the first match: Effect2LongTerm gives "effectField32". The view
    // returned points at a string literal, so it stays valid for the whole run.
    for (const auto& control : kItemControls)
        if (control.field == id)
            return control.name;
    // Callers must test for the empty view before using it as a name; the form puts the field's
    // own name in its place.
    return {};
}

} // namespace pw::ui
