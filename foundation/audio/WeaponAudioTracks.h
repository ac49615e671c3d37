#pragma once
#include "foundation/audio/AudioClipNames.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {

// What a weapon's shot sounds need of the weapon system that owns them: a play of a kind from the
// weapon's own set on the weapon's sources with the weapon's parameters.
class WeaponAudioOwner {
public:
    virtual ~WeaponAudioOwner() = default;
    virtual bool PlayAudioClipNamesInRandom(bool isPlayOneShoot, AudioClipTypeEnum kind,
                                            const AudioClipNames& clipNames,
                                            Engine::AudioSource*& source) = 0;
};

enum class AudioWeaponGunsTypeEnum { None = 0, OneByShoot = 1, LoopByShootAndEnd = 2 };

// A weapon's shot sound; the base is silent.
class BasePlayerAudioTracks {
public:
    explicit BasePlayerAudioTracks(AudioClipNames weaponAudioClips)
        : _weaponAudioClips(std::move(weaponAudioClips)) {}
    virtual ~BasePlayerAudioTracks() = default;

    virtual bool PlayAudioClip(AudioClipTypeEnum /*kind*/, Engine::AudioSource*& source) {
        source = nullptr;
        return false;
    }
    virtual void PlayAudioShoot() {}
    virtual void EndAudioShoot() {}
    virtual void ResetAudio() {}

protected:
    AudioClipNames _weaponAudioClips;
};

// A shot sound that loops while the attack lasts and ends with its end sound.
class WeaponAudioLoopShoot : public BasePlayerAudioTracks {
public:
    WeaponAudioLoopShoot(AudioClipNames clips, WeaponAudioOwner* owner)
        : BasePlayerAudioTracks(std::move(clips)), _audioController(owner) {}

    bool PlayAudioClip(AudioClipTypeEnum kind, Engine::AudioSource*& source) override;
    // Starts looping on the first idle weapon source; with none free it stays idle until the next attack.
    void PlayAudioShoot() override;
    // Stops looping and plays the end sound; nothing when no loop was playing.
    void EndAudioShoot() override;
    void ResetAudio() override { StopLooping(); }
    bool IsShooting() const { return _isShoot; }

private:
    void StopLooping();
    bool _isShoot = false;
    Engine::Ref<Engine::AudioSource> _curAudioSource;
    WeaponAudioOwner* _audioController;
};

// One shot sound per attack, as a one-shot on the weapon's first source.
class WeaponAudioOneShoot : public BasePlayerAudioTracks {
public:
    WeaponAudioOneShoot(AudioClipNames clips, WeaponAudioOwner* owner)
        : BasePlayerAudioTracks(std::move(clips)), _audioController(owner) {}

    bool PlayAudioClip(AudioClipTypeEnum kind, Engine::AudioSource*& source) override;
    void PlayAudioShoot() override;

private:
    WeaponAudioOwner* _audioController;
};

}  // namespace Quornix::AudioSystem
