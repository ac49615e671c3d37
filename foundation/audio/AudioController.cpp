/*
 * Holds three tables of clip paths, for battle, escort and interface sounds, and plays a random
 * path of the requested kind. The point methods end in PlayClipInPoint, which looks for an idle
 * source in AudioForAll, while interface sounds go as one-shots to the first source of AudioForUI.
 * Both routes get their clips through LoadAudioClip and its cache. The source lists are public and
 * are not filled here, and with an empty list a request is silent.
 */
#include "foundation/audio/AudioController.h"

#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::AudioSystem {

using K = AudioClipTypeEnum;

namespace {
// Both ends are included: the stem "Audio/steps_" with 1 and 5 gives "Audio/steps_1" to
// "Audio/steps_5". A first number above the last gives an empty list.
std::vector<std::string> Numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}
}  // namespace

// Fills the tables once. A lookup stops at the first group of a kind, so further paths for a kind
// belong in its existing group; a second group of the same kind would not be heard.
AudioController::AudioController() {
    _battleGroups = {
        {K::DeathSimple, Numbered("Audio/death/battle_death_", 1, 4)},
        {K::DeathExplosion, Numbered("Audio/death/battle_death_explosion_", 1, 2)},
        {K::DeathHead, Numbered("Audio/death/battle_death_head_", 1, 3)},
        {K::Damage, Numbered("Audio/screams/battle_damage_", 1, 4)},
        {K::Yelp, Numbered("Audio/screams/battle_yelp_", 1, 3)},
        {K::Swim, Numbered("Audio/screams/swim_", 1, 3)},
        {K::MoveStep, Numbered("Audio/steps_", 1, 5)},
        {K::MoveStep_GiantUlta, Numbered("Audio/ult_iron_zarn_steps_", 2, 6)},
        {K::SwordHit, Numbered("Audio/battle_damage_near_", 1, 5)},
        {K::CastleExplosion, Numbered("Audio/exps/guns_bazooka_explosion_", 1, 2)},
        {K::ButtToEarth, {"Audio/effects/ult_activate_ass"}},
        {K::PoisonHurt,
         {"Audio/effects/battle_hurt_1", "Audio/effects/battle_hurt_2", "Audio/effects/battle_hurt_9"}},
        {K::CloudTrans, {"Audio/effects/battle_trans"}},
        {K::SharkSwimEnd, {"Audio/ultaDuration/shark/shark_swim_finish"}},
        {K::GraveDestroy, {"Audio/exps/guns_tnt_drop_1"}},
        {K::MinigunEndSound, {"Audio/weapon/guns_minigun_stop"}},
    };
    // Kept apart from the battle table: these kinds are found by PlayEscortModeClip and by
    // LoadAudioClip with a kind, not by BattleGroup.
    _escortClipsGroup._clipsInGroups = {
        {K::KrabMove, {"Audio/escort/battle_crab_move"}},
        {K::KrabEnd, {"Audio/escort/battle_crab_end"}},
        {K::KrabStart, {"Audio/escort/battle_crab_start"}},
        {K::KrabRoll, {"Audio/escort/battle_crab_roll"}},
        {K::LadderOpen, {"Audio/escort/battle_ladder_open"}},
        {K::GateBreak, {"Audio/escort/battle_wood_gate_break"}},
        {K::CatapultAction, {"Audio/escort/battle_catapult_action"}},
    };
    _uiClipsGroup._clipsInGroups = {
        {K::HorseGuideAppear, {"Audio/ui/ui_warhorse_appear"}},
        {K::HorseGuideTalk, Numbered("Audio/ui/ui_warhorse_talk_", 1, 3)},
        {K::ChestOpen, {"Audio/ui/ui_chest_open"}},
        {K::LootGet, {"Audio/ui/ui_loot_get"}},
        {K::Click, {"Audio/ui/click"}},
        {K::BuyClick, {"Audio/ui/ui_button_buy_click"}},
        {K::CloudTrans, {"Audio/ui/battle_trans"}},
        {K::Win, {"Audio/ui/battle_win"}},
        {K::Lose, {"Audio/ui/battle_lose"}},
        {K::ArenaEnd, {"Audio/ui/ui_arena_end"}},
        {K::SlotLocked, {"Audio/ui/ui_slot_locked"}},
        {K::SlotOpen, {"Audio/ui/ui_slot_open"}},
        {K::AddCurrency, {"Audio/ui/ui_add_currency"}},
    };
}

AudioController* AudioController::Instance() {
    return Foundation::GetInstance<AudioController>();
}

void AudioController::Awake() {
    Foundation::SetInstance(this);
}

void AudioController::OnDestroy() {
    Foundation::ClearInstance(this);
}

// Null for a kind without a battle group, such as GunShoot or Click; the play methods that call
// this then do nothing.
const ClipsInGroup* AudioController::BattleGroup(AudioClipTypeEnum kind) const {
    for (const auto& g : _battleGroups)
        if (g.TypeOfClips == kind) return &g;
    return nullptr;
}

std::shared_ptr<Engine::AudioClip> AudioController::LoadAudioClip(const std::string& path) {
    if (auto it = _bufferOfClips.find(path); it != _bufferOfClips.end()) return it->second;
    auto clip = Engine::Application::Require().GetResources().Load<Engine::AudioClip>(path);
    // A null result is stored too, so a path without a clip is not looked up in the resources
    // again at every play.
    _bufferOfClips.emplace(path, clip);
    return clip;
}

std::shared_ptr<Engine::AudioClip> AudioController::LoadAudioClip(AudioClipTypeEnum kind) {
    const ClipsInGroup* group = _escortClipsGroup.GetAudioClip(kind);
    if (!group || group->ArrayOfClips.empty()) return nullptr;
    // Takes the front path instead of drawing one, so the same kind gives the same clip at each
    // call.
    return LoadAudioClip(group->ArrayOfClips.front());
}

// Shared last step of the routes that occupy a whole source. It replaces the source's clip and
// settings, so callers choose the source first.
void AudioController::PlayOn(Engine::AudioSource& source, const std::string& path, const ACParams& params) {
    source.clip = LoadAudioClip(path);
    source.Play();
    source.volume = params.Volume;
    source.loop = params.IsLoop;
    source.maxDistance = params.MaxDistance;
    source.priority = params.Priority;
}

void AudioController::PlayClipInPoint(const Engine::Vector3& position, const std::string& path,
                                      const ACParams& params) {
    for (const Source& ref : AudioForAll) {
        Engine::AudioSource* source = ref.Get();
        // Skips references whose source is gone and sources still sounding. A looping clip holds
        // its source until something stops it, which leaves one fewer for other requests.
        if (!source || source->IsPlaying()) continue;
        // The source may still have the loop flag of its previous request; it is cleared before
        // Play, and PlayOn then sets the flag of this one.
        source->loop = false;
        source->transform()->SetPosition(position);
        PlayOn(*source, path, params);
        // One source per request; without this return every idle source would play the clip.
        return;
    }
}

void AudioController::PlayControllerClipInPoint(AudioClipTypeEnum kind, const Engine::Vector3& position,
                                                const ACParams& params) {
    std::string path;
    if (const ClipsInGroup* group = BattleGroup(kind); group && group->GetRandomAudioClip(path))
        PlayClipInPoint(position, path, params);
}

// The caller names the source, so there is no idle check: a clip already playing on it is
// replaced.
void AudioController::PlayControllerClipInSource(AudioClipTypeEnum kind, Engine::AudioSource* source,
                                                 const ACParams& params) {
    std::string path;
    const ClipsInGroup* group = BattleGroup(kind);
    if (!source || !group || !group->GetRandomAudioClip(path)) return;
    source->loop = false;
    PlayOn(*source, path, params);
}

void AudioController::PlayAudioClipNamesInPoint(AudioClipTypeEnum kind, const AudioClipNames& clipNames,
                                                const Engine::Vector3& position, const ACParams& params) {
    std::string path;
    if (clipNames.GetRandomAudioClip(kind, path)) PlayClipInPoint(position, path, params);
}

// The result and the source output agree: true comes with the source used, false with null. The
// one-shot route uses just the first source, the other the first idle one.
bool AudioController::PlayAudioClipNamesInRandom(bool isPlayOneShoot, AudioClipTypeEnum kind,
                                                 const AudioClipNames& clipNames,
                                                 const std::vector<Source>& sources, const ACParams& params,
                                                 Engine::AudioSource*& source) {
    source = nullptr;
    std::string path;
    if (!clipNames.GetRandomAudioClip(kind, path)) return false;
    if (isPlayOneShoot) {
        Engine::AudioSource* first = sources.empty() ? nullptr : sources.front().Get();
        if (!first) return false;
        // A one-shot mixes with what the source already plays, so IsPlaying is not asked. Of the
        // parameters only the volume counts here; loop, distance and priority are not applied.
        first->PlayOneShot(LoadAudioClip(path), params.Volume);
        source = first;
        return true;
    }
    for (const Source& ref : sources) {
        Engine::AudioSource* s = ref.Get();
        if (!s || s->IsPlaying()) continue;
        s->loop = false;
        PlayOn(*s, path, params);
        source = s;
        return true;
    }
    return false;
}

void AudioController::PlayEscortModeClip(AudioClipTypeEnum kind, const Engine::Vector3& position,
                                         const ACParams& params) {
    PlayAudioClipNamesInPoint(kind, _escortClipsGroup, position, params);
}

void AudioController::PlayUIClip(AudioClipTypeEnum kind, const ACParams& params) {
    Engine::AudioSource* ignored = nullptr;
    // PlayUIClip has no use for the chosen source, but the call needs a variable to write it to.
    PlayAudioClipNamesInRandom(true, kind, _uiClipsGroup, AudioForUI, params, ignored);
}

void AudioController::PlayEndRound(AudioClipTypeEnum kind) {
    // The one-shot route reads only the volume, 0.2, so the 30 and 128 have no effect on the
    // sound.
    PlayUIClip(kind, ACParams(false, END_ROUND_MUSIC_VOLUME, 30, 128));
}

void AudioController::StopBackgroundMusic() {
    if (Engine::AudioSource* s = backgroundMusicInBattle.Get()) s->Stop();
}

}  // namespace Quornix::AudioSystem
