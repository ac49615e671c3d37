#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/audio/AudioClipNames.h"
#include "foundation/audio/AudioClipTypeEnum.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {

// Plays sounds by kind: a random path of the kind's group, its clip loaded once and kept, played at a
// point on the first idle source of a fixed pool, or as a one-shot on the first interface source.
// A request that finds no path, no clip or no idle source plays nothing.
class AudioController : public Engine::Component {
public:
    static constexpr ACParams DefaultExplosionAudioParams{false, 1.0f, 500.0f, 64};
    static constexpr ACParams DefaultAudioParams{false, 0.95f, 500.0f, 128};
    static constexpr float END_ROUND_MUSIC_VOLUME = 0.2f;

    using Source = Engine::Ref<Engine::AudioSource>;
    std::vector<Source> AudioForAll;
    std::vector<Source> AudioForUI;
    Source backgroundMusicInBattle;

    AudioController();
    static AudioController* Instance();

    void PlayControllerClipInPoint(AudioClipTypeEnum kind, const Engine::Vector3& position,
                                   const ACParams& params = DefaultAudioParams);
    void PlayClipInPoint(const Engine::Vector3& position, const std::string& path, const ACParams& params);
    void PlayControllerClipInSource(AudioClipTypeEnum kind, Engine::AudioSource* source,
                                    const ACParams& params);
    void PlayAudioClipNamesInPoint(AudioClipTypeEnum kind, const AudioClipNames& clipNames,
                                   const Engine::Vector3& position, const ACParams& params);
    bool PlayAudioClipNamesInRandom(bool isPlayOneShoot, AudioClipTypeEnum kind,
                                    const AudioClipNames& clipNames, const std::vector<Source>& sources,
                                    const ACParams& params, Engine::AudioSource*& source);
    void PlayEscortModeClip(AudioClipTypeEnum kind, const Engine::Vector3& position,
                            const ACParams& params = DefaultAudioParams);
    void PlayUIClip(AudioClipTypeEnum kind, const ACParams& params = DefaultAudioParams);
    void PlayWinMusic() { PlayEndRound(AudioClipTypeEnum::Win); }
    void PlayDefeatMusic() { PlayEndRound(AudioClipTypeEnum::Lose); }
    void PlayArenaEndMusic() { PlayEndRound(AudioClipTypeEnum::ArenaEnd); }
    void StopBackgroundMusic();

    // The clip of a path, loaded on first use and kept (also when there is none) for the controller's life.
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(const std::string& path);
    // The clip of the first path of the kind's escort group; none when the escort set lacks the kind.
    std::shared_ptr<Engine::AudioClip> LoadAudioClip(AudioClipTypeEnum kind);

    const ClipsInGroup* BattleGroup(AudioClipTypeEnum kind) const;
    const AudioClipNames& EscortClips() const { return _escortClipsGroup; }
    const AudioClipNames& UIClips() const { return _uiClipsGroup; }
    std::size_t CachedClipCount() const { return _bufferOfClips.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void PlayEndRound(AudioClipTypeEnum kind);
    void PlayOn(Engine::AudioSource& source, const std::string& path, const ACParams& params);

    std::vector<ClipsInGroup> _battleGroups;
    AudioClipNames _escortClipsGroup;
    AudioClipNames _uiClipsGroup;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> _bufferOfClips;
};

}  // namespace Quornix::AudioSystem
