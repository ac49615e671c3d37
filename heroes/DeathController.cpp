/*
 * Plays a death from the killing weapon to the removal of the hero. DeathByWeapon maps the weapon
 * to a damage type, picks one of the death types allowed for it at random and hands it to Play,
 * which applies the push, sound, animation, corpse collider and special action. Play then starts
 * GraveRoutine, which waits, places a grave and calls RemoveHero. Water deaths skip all of that
 * and go through WaterDeath and WaterRoutine to the same RemoveHero. Start must have run first,
 * since the other steps use the references, skin ID and bot flag it caches.
 */
#include "heroes/DeathController.h"

#include "foundation/audio/AudioController.h"
#include "foundation/pools/LocalObjectPool.h"
#include "foundation/settings/RuntimeValues.h"
#include "foundation/start/CoroutineTicker.h"
#include "heroes/AbstractAnimationController.h"
#include "heroes/BattleServices.h"
#include "heroes/BloodVFX.h"
#include "heroes/BodyBreaker.h"
#include "heroes/CrashCloudsFollow.h"
#include "heroes/DamageHandler.h"
#include "heroes/FollowPosandRot.h"
#include "heroes/PlayerInstantData.h"
#include "heroes/PlayerLogicRoot.h"
#include "heroes/SkinController.h"
#include "heroes/SwimWave.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/net/Network.h"

namespace Quornix::Heroes {

namespace {
using Kind = HeroDataSource::DamageKind;
using DT = DeathController::DeathType;
using LDT = DeathController::LastDamageType;
using Audio = AudioSystem::AudioClipTypeEnum;
using Blood = BloodVFX::BloodEffectType;
constexpr const char* WaterExplosion = "DeathWaterExplosion";
}  // namespace

// Flame has no overkill result here, so an overkill by fire still gives Flame. Damage without a
// kind becomes Special.
DeathController::LastDamageType DeathController::LastDamageTypeOf(Kind kind, bool overkill) {
    switch (kind) {
        case Kind::Melee:
            return overkill ? LDT::MeleeOverkill : LDT::Melee;
        case Kind::Explode:
            return overkill ? LDT::GrenadeOverkill : LDT::Grenade;
        case Kind::Bullet:
            return overkill ? LDT::BulletOverkill : LDT::Bullet;
        case Kind::Electro:
            return overkill ? LDT::ElectricOverkill : LDT::Electric;
        case Kind::Flame:
            return LDT::Flame;
        case Kind::None:
            return LDT::Special;
    }
    return LDT::Special;
}

namespace {
constexpr std::array<DT, 5> Simple{DT::First, DT::Second, DT::Third, DT::Fourth, DT::Fifth};
constexpr std::array<DT, 2> Headless{DT::RunHeadless, DT::FellHeadless};
constexpr std::array<DT, 1> Burst{DT::ExplodeToPieces};
constexpr std::array<DT, 2> Electric{DT::Second, DT::Fourth};
constexpr std::array<DT, 1> Fire{DT::SecondWithFire};
constexpr std::array<DT, 1> Special{DT::First};
}  // namespace

// The spans point at constants with static lifetime, so callers may keep them. Curse yields an
// empty span, which a caller has to check before picking an entry.
std::span<const DeathController::DeathType> DeathController::Available(LastDamageType type) {
    switch (type) {
        case LDT::Melee:
        case LDT::Grenade:
        case LDT::Bullet:
            return Simple;
        case LDT::MeleeOverkill:
        case LDT::BulletOverkill:
            return Headless;
        case LDT::GrenadeOverkill:
        case LDT::ElectricOverkill:
            return Burst;
        case LDT::Electric:
            return Electric;
        case LDT::Flame:
        case LDT::FlameOverkill:
            return Fire;
        case LDT::Special:
            return Special;
        case LDT::Curse:
            return {};
    }
    return {};
}

// Each row gives the animator state, the sound, whether the grave comes after the short delay, and
// the special action. Only ExplodeToPieces is instant. Types without a row of their own get the
// same plain effect as First.
DeathController::DeathTypeEffect DeathController::EffectOf(DeathType type) {
    switch (type) {
        case DT::First:
            return {0, Audio::DeathSimple, false, SpecialAction::None};
        case DT::Second:
            return {1, Audio::DeathSimple, false, SpecialAction::None};
        case DT::Third:
            return {2, Audio::DeathSimple, false, SpecialAction::None};
        case DT::Fourth:
            return {3, Audio::DeathSimple, false, SpecialAction::None};
        case DT::Fifth:
            return {4, Audio::DeathSimple, false, SpecialAction::None};
        case DT::CrushTheCorpse:
            return {0, Audio::DeathSimple, false, SpecialAction::FlattenCorpse};
        case DT::RunHeadless:
            return {5, Audio::DeathHead, false, SpecialAction::RunHeadless};
        case DT::FellHeadless:
            return {3, Audio::DeathHead, false, SpecialAction::FallHeadless};
        case DT::ExplodeToPieces:
            return {static_cast<float>(INFINITY_INDEX), Audio::DeathExplosion, true, SpecialAction::Burst};
        case DT::SecondWithFire:
            return {0, Audio::DeathSimple, false, SpecialAction::None};
        default:
            return {0, Audio::DeathSimple, false, SpecialAction::None};
    }
}

Engine::Vector3 DeathController::PushDirection(const Engine::Vector3& hero, const Engine::Vector3& source) {
    // The source at the hero would normalise a zero vector; the push is then straight up.
    Engine::Vector3 d = Engine::Vec::Normalized(hero - source);
    // Set after normalising, so the lift is the same whatever the height difference. A hero at (3,
    // 0, 0) hit from (0, 0, 4) gives (0.6, 0, -0.8) and then (0.6, 0.4, -0.8), slightly longer
    // than a unit vector.
    d.y = 0.4f;
    return d;
}

void DeathController::Start() {
    heroRoot.Reset(GetComponent<PlayerLogicRoot>());
    body.Reset(GetComponent<Engine::Rigidbody>());
    skinController.Reset(GetComponent<SkinController>());
    networkView.Reset(GetComponent<Net::NetworkView>());
    // Read once; the blood effects are later chosen by this ID. It stays 0 when there is no skin
    // controller.
    if (skinController) characterId = skinController->SkinID();
    bodyBreaker.Reset(GetComponentInChildren<BodyBreaker>(true));
    const auto data = networkView ? Heroes::PlayerInstantData::Of(*networkView) : std::nullopt;
    isBot = data && data->IsBot();
}

void DeathController::OnDestroy() {
    // The routines run on the shared CoroutineTicker rather than on this component, so they have
    // to be stopped by hand. The water routine uses the same handle.
    graveRoutine.Stop();
}

void DeathController::DeathByWeapon(int weaponId, bool overkill, const Engine::Vector3& sourcePosition) {
    // Has to come before the weapon lookup: as a negative ID, water would otherwise count as
    // Kind::None and play the Special death.
    if (weaponId == DamageHandler::WATER_DAMAGE) {
        WaterDeath();
        return;
    }
    damageSourcePosition = sourcePosition;
    // Negative IDs are not weapons and must not reach the data source. EFFECT_DAMAGE, for one,
    // gives Kind::None, then Special, and so always the First death.
    const Kind kind = weaponId >= 0 ? HeroDataSource::Get().Weapon(weaponId).damageType : Kind::None;
    const bool bloodOn = !Foundation::RuntimeValues::Settings().NoBloodMode;
    // With NoBloodMode on, an overkill is treated as a normal kill: a bullet overkill picks from
    // the five simple deaths instead of the two headless ones.
    const auto list = Available(LastDamageTypeOf(kind, overkill && bloodOn));
    if (list.empty()) return;
    // The upper bound counts as excluded, so a list of five gives indices 0 to 4.
    Play(list[static_cast<std::size_t>(Engine::Random::RangeInt(0, static_cast<int>(list.size())))]);
}

void DeathController::Play(DeathType type) {
    lastPlayed = type;
    const DeathTypeEffect effect = EffectOf(type);
    // Taken once, before the push moves the body. The sound, the burst and the grave all use this
    // spot, so the grave stands where the hero died and not where the corpse came to rest.
    const Engine::Vector3 position = transform()->Position();
    if (auto* rb = body.Get()) {
        // The impulse scales the direction by 50 to 80. As its y is 0.4, the upward part is
        // between 20 and 32.
        rb->SetDrag(1.5f);
        rb->AddForce(PushDirection(position, damageSourcePosition) * Engine::Random::RangeFloat(50, 80),
                     Engine::ForceMode::Impulse);
    }
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(effect.sound, position);
    if (skinController && skinController->AnimationController())
        skinController->AnimationController()->Death(effect.animatorStateId);
    auto* corpse = gameObject()->AddComponent<Engine::CapsuleCollider>();
    corpse->SetCenter({0, 0.35f, -0.44f});
    corpse->SetRadius(0.3f);
    corpse->SetHeight(1.65f);
    corpse->SetDirection(2);

    switch (effect.special) {
        case SpecialAction::FlattenCorpse:
            transform()->SetLocalScale({1, 0.1f, 1});
            break;
        case SpecialAction::FallHeadless:
            HideHead();
            break;
        case SpecialAction::RunHeadless:
            HideHead();
            if (heroRoot) heroRoot->StartRandomMove();
            break;
        case SpecialAction::Burst:
            Foundation::LocalObjectPool::GetObjectFromPool(
                BloodVFX::GetBloodTemplateBySkinID(characterId, Blood::Explode), position,
                Engine::Quat::Identity(), 0);
            if (auto* breaker = Breaker()) breaker->BreakBody();
            break;
        case SpecialAction::None:
            break;
    }

    // Clouds and grave share one delay so that the dust rises as the grave appears: 0.1 seconds
    // for a burst body, 3 for the others.
    const double delay = effect.instant ? InstantDelay : NormalDelay;
    SpawnClouds(transform(), delay);
    graveRunning = true;
    // The handle is kept for OnDestroy. The routine gets a Ref instead of a bare pointer so that
    // it can tell when the hero is gone.
    graveRoutine = Foundation::CoroutineTicker::Ensure().StartCoroutine(
        GraveRoutine(Engine::Ref<DeathController>(this), position, delay));
}

void DeathController::HideHead() {
    if (!skinController) return;
    auto* points = skinController->FixedBodyPoints();
    // Without a head point the clouds and fountain are skipped, but the head is still hidden and
    // broken away below.
    if (Engine::Transform* head = points ? points->head.Get() : nullptr) {
        SpawnClouds(head, 0);
        if (auto* fountain = Foundation::LocalObjectPool::GetObjectFromPool(
                BloodVFX::GetBloodTemplateBySkinID(characterId, Blood::Fountain), head->Position(),
                Engine::Quat::Identity(), FountainLife)) {
            fountain->transform()->SetParent(nullptr, true);
            // A pooled fountain may still carry the component from an earlier use, so its target
            // and flags are set every time.
            auto* follow = fountain->GetOrAddComponent<FollowPosandRot>();
            follow->Target.Reset(head);
            follow->FolowRotete = true;
            follow->FolowFullRotete = false;
            // Turned as it will follow from the late frame on, so its first particles fly that way too.
            fountain->transform()->SetRotation(Engine::Quat::Euler(follow->XRot, head->EulerAngles().y, 0));
        }
    }
    // RemoveHero puts the normal head back.
    skinController->SetHeadSize(HeadSize::NoHead);
    if (auto* breaker = Breaker()) breaker->BreakAwayHead();
}

void DeathController::SpawnClouds(Engine::Transform* target, double delay) {
    // Taken out at the hidden position so that the dust is not seen at the target before its time.
    // The lifetime covers the wait as well: a delay of 3 gives 3 + 2 = 5 seconds.
    auto* clouds = Foundation::LocalObjectPool::GetObjectFromPool(
        CrashClouds, CrashCloudsFollow::HiddenPosition, Engine::Quat::Identity(), delay + CloudsAfterDelay);
    if (!clouds) return;
    clouds->transform()->SetParent(nullptr, true);
    if (auto* follow = clouds->GetComponent<CrashCloudsFollow>()) {
        follow->TimeDelay = static_cast<float>(delay);
        follow->SetTarget(target);
    }
}

BodyBreaker* DeathController::Breaker() {
    // A breaker still out with the parts of the skin's previous wearer was not there at the first frame.
    if (!bodyBreaker) bodyBreaker.Reset(GetComponentInChildren<BodyBreaker>(true));
    // Can still be null when no breaker is found, so callers check it. An empty reference is
    // looked up again on the next call.
    return bodyBreaker.Get();
}

// Static, with its parameters taken by value, because they live on in the coroutine frame after
// Play has returned. A reference to Play's local position would dangle after the wait.
Engine::Routine DeathController::GraveRoutine(Engine::Ref<DeathController> self, Engine::Vector3 position,
                                              double delay) {
    co_await Engine::WaitForSecondsRealtime{delay};
    // The hero may be gone by now (its owner left); the routine outlives it on the host.
    if (!self) co_return;
    const std::string grave =
        std::string("Gravestones/") + GraveNames[static_cast<std::size_t>(
                                          Engine::Random::RangeInt(0, static_cast<int>(GraveNames.size())))];
    Foundation::LocalObjectPool::GetObjectFromPool(
        grave, position, Engine::Quat::Euler(0, Engine::Random::RangeFloat(0, 360), 0), 0);
    // Cleared before the event, so listeners already see GraveRoutineRunning() as false.
    self->graveRunning = false;
    self->OnDeath.Invoke();
    // Listeners of OnDeath may have destroyed the hero, and returning the skin runs more outside
    // code, so the reference is tested again before each use.
    if (self && self->skinController) self->skinController->ReturnSkinAtDeath();
    if (self) self->RemoveHero();
}

void DeathController::RemoveHero() {
    // Done before the ownership test, so the head hidden by HideHead is restored on each client
    // that runs this, not just the owner's.
    if (skinController && skinController->FixedBodyPoints())
        skinController->SetHeadSize(HeadSize::NormalHead);
    auto* view = networkView.Get();
    // Only the owner goes on to take the hero out of the game; other clients stop here.
    if (!view || !view->IsMine()) return;
    // A player's hero is handed to the respawner, which takes over from here. Bots, and players
    // when there is no current respawner, are destroyed directly below.
    if (!isBot) {
        if (auto* spawner = Heroes::HeroRespawner::Current()) {
            spawner->SwitchToSelectScreen(view);
            return;
        }
    }
    // Comes before Destroy, while the view can still supply its ID.
    Net::Network::Client().RemoveRpcs(view->ViewId());
    Net::Network::Get().Destroy(view);
}

void DeathController::WaterDeath() {
    // Set here because this path bypasses Play. For the same reason there is no push, corpse
    // collider, dust or grave, and OnDeath is not raised.
    lastPlayed = DT::WaterDeath;
    auto* swim = Engine::GameObject::Create("SwimPlayer");
    swim->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
    swim->AddComponent<SwimWave>();
    // The hero becomes a child of the swim object and so moves along with it.
    transform()->SetParent(swim->transform(), true);
    if (auto* audio = AudioSystem::AudioController::Instance())
        audio->PlayControllerClipInPoint(Audio::Swim, swim->transform()->Position());
    if (heroRoot) heroRoot->OnDeathFromWater();
    if (auto* splash = Foundation::LocalObjectPool::GetObjectFromPool(WaterExplosion)) {
        splash->transform()->SetParent(swim->transform(), false);
        splash->transform()->SetLocalPosition(Engine::Vec::Zero());
    }
    // The swim object is given 3 seconds and the hero is removed after 2.8, so RemoveHero is due
    // before its parent goes. Keep WaterRemoveDelay the shorter of the two.
    Engine::Object::Destroy(swim, SwimObjectLife);
    graveRoutine = Foundation::CoroutineTicker::Ensure().StartCoroutine(
        WaterRoutine(Engine::Ref<DeathController>(this)));
}

Engine::Routine DeathController::WaterRoutine(Engine::Ref<DeathController> self) {
    co_await Engine::WaitForSeconds{WaterRemoveDelay};
    // The hero may have been destroyed during the wait, hence the test before the call.
    if (self) self->RemoveHero();
}

}  // namespace Quornix::Heroes
