/*
 * Turns JSON payloads whose type is known only by name into typed records, and back. A constant
 * table holds one row per record type, and Entry builds each row from the type's FullName and its
 * own instances of ReadAs and WriteAs. ReadPayload parses the text, finds the row through
 * FindRecordType and calls that row's reader; a name without a row yields the parsed JSON untyped.
 * The table never changes at run time, so lookups share no mutable state.
 */
#include "backend/records/RecordRegistry.h"

#include <algorithm>

#include "backend/records/Records.h"

namespace VantrelLab::Nivorn {

namespace {

// Reads a shared T and wraps it in the type-erased RecordValue, which gives the readers of all
// types one signature and lets them sit in the same table.
template <class T>
JsonResult<RecordValue> ReadAs(const Json& json) {
    auto read = ReadJsonValue<std::shared_ptr<T>>(json);
    JsonResult<RecordValue> result;
    result.error = std::move(read.error);
    // A read without a value leaves the result's value unset, so the caller sees only the error
    // moved over above. The shared pointer is moved, not copied, into the wrapper.
    if (read.value) result.value = RecordValue::Of(std::move(*read.value));
    return result;
}

// As compares the stored type name with T's, so a value of another type, or an untyped one, comes
// back as a null pointer and is written as JSON null instead of being cast to the wrong type.
template <class T>
OrderedJson WriteAs(const RecordValue& value) {
    const auto record = value.As<T>();
    return record ? ToJson(*record) : OrderedJson(nullptr);
}

// Taking the two addresses instantiates the reader and the writer for T, so a type that lacks
// FullName or cannot be read or written fails to compile here.
template <class T>
constexpr RecordType Entry() {
    return {T::FullName, &ReadAs<T>, &WriteAs<T>};
}

// A record type must have a row here to be read by name; without one its payloads come back
// untyped. Full names must be unique, since the search stops at the first match and a second row
// with the same name would not be reached.
constexpr RecordType RecordTypes[] = {
    // Profiles and accounts
    Entry<Profile>(),
    Entry<AccountInfo>(),
    Entry<Authorization::AccountSignInResponseData>(),
    Entry<Profiles::ChangeOwnerRequest>(),
    // Heroes and weapons
    Entry<Characters::CharacterItemModel>(),
    Entry<Characters::CharacterLevelModel>(),
    Entry<Characters::CharacterProfileRelation>(),
    Entry<Characters::CharacterWeaponRelation>(),
    Entry<Characters::CharactersSettings>(),
    Entry<Weapons::WeaponItemModel>(),
    Entry<Weapons::WeaponLevelModel>(),
    Entry<Weapons::WeaponProfileRelation>(),
    // Temporary effects
    Entry<Weapons::TemporaryEffectItemModel>(),
    Entry<Weapons::TemporaryEffectLevelModel>(),
    Entry<Weapons::TemporaryEffectPropertyItemModel>(),
    Entry<Weapons::TemporaryEffectPropertyLevelsModel>(),
    Entry<Weapons::DamageOverTimeItemModel>(),
    Entry<Weapons::DamageOverTimeLevelModel>(),
    // Chests
    Entry<Chests::ChestItemModel>(),
    Entry<Chests::ChestActionModel>(),
    Entry<Chests::ChestContentInfo>(),
    Entry<Chests::ChestRewardInfo>(),
    Entry<Chests::ChestProfileRelation>(),
    Entry<Chests::ChestsSettings>(),
    Entry<Cycles::CycleProfileRelation>(),
    // Cards, boosters and slots
    Entry<Tickets::TicketProfileRelation>(),
    Entry<Tickets::TicketWeaponProfileRelation>(),
    Entry<Tickets::TicketCharacterProfileRelation>(),
    Entry<Tickets::TicketPriceModel>(),
    Entry<Boosters::BoosterCharacterProfileRelation>(),
    Entry<Boosters::BoosterWeaponProfileRelation>(),
    Entry<Boosters::BoosterRewardModel>(),
    Entry<Boosters::BoosterOfferModel>(),
    Entry<Boosters::BoostersOffersSettings>(),
    Entry<Slots::SlotProfileRelation>(),
    Entry<Slots::SetCharacterInSlotRequest>(),
    Entry<Slots::SetWeaponInSlotRequest>(),
    // Economy, offers and rewards
    Entry<Economics::EconomicsProductModel>(),
    Entry<Economics::EconomicsPurchaseModel>(),
    Entry<Economics::RatingRewardSettings>(),
    Entry<Offers::OfferModel>(),
    Entry<Offers::OfferCondition>(),
    Entry<Offers::OfferPurchaseModel>(),
    Entry<Offers::OfferDailyGoldProfileRelation>(),
    Entry<Offers::LoginRewardModel>(),
    Entry<Offers::GemOfferModel>(),
    Entry<Offers::GoldOfferModel>(),
    Entry<Offers::ChestOfferModel>(),
    Entry<Offers::CharacterOfferModel>(),
    Entry<Offers::DailyGoldOfferModel>(),
    Entry<Offers::GemRewardinfo>(),
    Entry<Offers::GoldRewardInfo>(),
    Entry<Offers::CharacterOfferRewardInfo>(),
    Entry<Offers::ChestOfferRewardInfo>(),
    Entry<ReclaimRewards::ReclaimItemModel>(),
    Entry<Billing::BuyProductRequest>(),
    Entry<Billing::GoogleBillingSettings>(),
    // Progress
    Entry<Progress::ProgressLevelModel>(),
    Entry<Progress::ProgressTierModel>(),
    Entry<Progress::ProgressRankModel>(),
    Entry<Progress::ProgressRankSettings>(),
    Entry<Progress::ProgressSettings>(),
    // Settings and battles
    Entry<Advertising::AdvertisingItemModel>(),
    Entry<Advertising::AdvertisingProfileRelation>(),
    Entry<Advertising::AdvertisingSettings>(),
    Entry<Battles::BattleSettings>(),
    Entry<Battles::BattleRewardSettings>(),
    Entry<Battles::BattleContentInfo>(),
    Entry<Nicks::NickTemplateModel>(),
    Entry<Nicks::NicksSettings>(),
    Entry<Censure::CensureSettings>(),
    Entry<Settings::PermissionsSettings>(),
    Entry<Announcement::ServerMaintenanceTime>(),
    // Versions, texts, maps, mobs, tutorials and messages
    Entry<Versions::VersionDataModel>(),
    Entry<Versions::AllVersionsResponseData>(),
    Entry<Localization::LocalizationItemModel>(),
    Entry<MapsSettings::MapSettingsItemModel>(),
    Entry<Mobs::MobItemModel>(),
    Entry<Tutorial::ProfileTutorialItemModel>(),
    Entry<Tutorial::TutorialState>(),
    Entry<API::Messages::AddProgressScoresMessage>(),
    Entry<Battles::BattleResultMessage>(),
    Entry<Profiles::ProfileBecomesCurrentMessage>(),
    Entry<Profiles::ProfileChangesOwnerMessage>(),
    Entry<Shared::Profiles::Messages::ProfileDeleteMessage>(),
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and the caller owns nothing.
std::span<const RecordType> AllRecordTypes() {
    return RecordTypes;
}

// A linear scan with exact, case-sensitive comparison. The result points into the static table and
// must not be freed.
const RecordType* FindRecordType(std::string_view fullName) {
    const auto found = std::find_if(std::begin(RecordTypes), std::end(RecordTypes),
                                    [&](const RecordType& type) { return type.fullName == fullName; });
    // Iterators of a built-in array are plain pointers, so the match can be returned as it is.
    return found == std::end(RecordTypes) ? nullptr : found;
}

// The checks run in a fixed order: null text, blank text, syntax, JSON null, and only then the
// type name. The text "null" therefore gives success with no value under any name, while {"a":1}
// under an unknown name gives an untyped value.
JsonResult<RecordValue> ReadPayload(const Text& typeName, const Text& json) {
    if (!json) return JsonResult<RecordValue>::Failure(JsonRecordErrorKind, "the payload text is null");
    // Blank text is not valid JSON, so without this early return it would end as a syntax error
    // instead of an empty success.
    if (JsonDetail::IsBlank(*json)) return {};
    Json parsed;
    try {
        parsed = Json::parse(*json);
    } catch (const std::exception& error) {
        // Turns the parser's exception into an error result. The try block covers the parse alone;
        // the type's reader runs outside it.
        return JsonResult<RecordValue>::Failure(JsonSyntaxErrorKind, error.what());
    }
    if (parsed.is_null()) return {};
    // A null name and an unknown name both leave type null and take the untyped path, so neither
    // is an error.
    const RecordType* type = typeName ? FindRecordType(*typeName) : nullptr;
    if (type == nullptr) {
        JsonResult<RecordValue> result;
        result.value = RecordValue::Untyped(std::move(parsed));
        return result;
    }
    // The reader's result goes back unchanged, including any error about JSON that does not fit
    // the type.
    return type->read(parsed);
}

}  // namespace VantrelLab::Nivorn
