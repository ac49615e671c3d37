/*
 * Checks the audio components against a real Application whose clips are made in memory, so what
 * counts is which source plays which clip and when. AudioScene wires an AudioController to
 * positional sources and one interface source, then registers a clip for the paths in its tables.
 * Plays at a point show up as playing positional sources, while interface sounds show up as
 * one-shots on the other source. The later tests put a weapon, a random interval, background music
 * and a cloud sound on top, and the timed ones advance the application by fixed steps.
 */
#include <gtest/gtest.h>

#include "foundation/audio/AudioController.h"
#include "foundation/audio/BackgroundMusicController.h"
#include "foundation/audio/PlayAudioOnCloudsTrans.h"
#include "foundation/audio/RandomAudioInterval.h"
#include "foundation/audio/WeaponAudioTracks.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/storage/Preferences.h"

namespace Quornix::Testing {
using namespace Quornix::Engine;
using AudioSystem::AudioClipTypeEnum;
using AudioSystem::AudioController;

// Every path the controller's tables name has a clip, so a silent play is the controller's choice.
struct AudioScene {
    // Declared first because the constructor body needs a live application before it can create
    // objects or register assets.
    Application app;
    AudioController* controller = nullptr;
    std::vector<AudioSource*> positional;
    AudioSource* ui = nullptr;

    // The sources are attached before the clips are registered, which is early enough because
    // nothing is played or loaded here. The source count sets how many positional sounds can run
    // at once, so a test picks it to force or avoid a shortage.
    explicit AudioScene(int sources = 2) {
        app.GetLog().StartCapture();
        GameObject::Build("Audio", [&](GameObject& go) {
            controller = go.AddComponent<AudioController>();
            for (int i = 0; i < sources; ++i) {
                GameObject* s = GameObject::Create("Source" + std::to_string(i));
                s->transform()->SetParent(go.transform(), false);
                positional.push_back(s->AddComponent<AudioSource>());
                controller->AudioForAll.emplace_back(positional.back());
            }
            // This source stays out of the positional list, so interface sounds never change
            // PlayingCount.
            ui = GameObject::Create("UI")->AddComponent<AudioSource>();
            controller->AudioForUI.emplace_back(ui);
        });
        auto addClips = [&](const AudioSystem::AudioClipNames& names) {
            for (const auto& g : names._clipsInGroups)
                for (const auto& p : g.ArrayOfClips) AddClip(p);
        };
        // Probes kinds by number and skips those for which BattleGroup gives null, so the loop
        // needs no list of the kinds that have a battle group.
        for (int k = 0; k <= 40; ++k)
            if (auto* g = controller->BattleGroup(static_cast<AudioClipTypeEnum>(k)))
                for (const auto& p : g->ArrayOfClips) AddClip(p);
        addClips(controller->EscortClips());
        addClips(controller->UIClips());
    }
    // Registers a clip under the same path that a lookup will ask for. The name repeats the path,
    // which lets tests tell from a source which table entry was chosen.
    void AddClip(const std::string& path, double length = 2) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = path;
        clip->length = length;
        app.GetResources().RegisterAsset<AudioClip>(path, clip);
    }
    int PlayingCount() const {
        int n = 0;
        for (auto* s : positional) n += s->IsPlaying();
        return n;
    }
};

// Each kind goes through both play calls, and the two flags say which of them may be heard. Click
// must be heard through the interface call alone, Damage through the positional call alone.
TEST(AudioControllerTest, KindsWithoutAGroupInTheTableStaySilent) {
    AudioScene s;
    struct Case {
        AudioClipTypeEnum kind;
        bool battle, ui;
    };
    for (Case c :
         {Case{AudioClipTypeEnum::GunShoot, false, false}, Case{AudioClipTypeEnum::UltaStart, false, false},
          Case{AudioClipTypeEnum::KrabMove, false, false}, Case{AudioClipTypeEnum::Click, false, true},
          Case{AudioClipTypeEnum::Damage, true, false}}) {
        // Sources still busy from the case before would make PlayingCount positive for a kind that
        // played nothing.
        for (auto* src : s.positional) src->Stop();
        // The list of one-shots carries over from case to case, so growth is what counts here, not
        // whether it is empty.
        const std::size_t shotsBefore = s.ui->OneShots().size();
        s.controller->PlayControllerClipInPoint(c.kind, {0, 0, 0});
        s.controller->PlayUIClip(c.kind);
        EXPECT_EQ(s.PlayingCount() > 0, c.battle) << static_cast<int>(c.kind);
        EXPECT_EQ(s.ui->OneShots().size() > shotsBefore, c.ui) << static_cast<int>(c.kind);
    }
}

// Built without AudioScene on purpose, since that would register a clip for the path and the
// lookup would succeed.
TEST(AudioControllerTest, APathWithoutAClipIsCachedAsNoneAndPlaysSilence) {
    Application app;
    app.GetLog().StartCapture();
    AudioController* controller = nullptr;
    AudioSource* source = nullptr;
    GameObject::Build("Audio", [&](GameObject& go) {
        controller = go.AddComponent<AudioController>();
        source = go.AddComponent<AudioSource>();
        controller->AudioForAll.emplace_back(source);
    });
    controller->PlayControllerClipInPoint(AudioClipTypeEnum::ButtToEarth, {0, 0, 0});
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(controller->LoadAudioClip("Audio/effects/ult_activate_ass"), nullptr);
    // One entry after both a play and a direct load means that the failed lookup was stored, and
    // that the second request reused it instead of adding another.
    EXPECT_EQ(controller->CachedClipCount(), 1u);
}

// Two sources and three plays: the first two take a source each, and the third finds none idle and
// is dropped without queuing.
TEST(AudioControllerTest, PositionalPlaysTakeIdleSourcesAndDropWhenAllAreBusy) {
    AudioScene s(2);
    s.controller->PlayControllerClipInPoint(AudioClipTypeEnum::Damage, {1, 0, 0});
    s.controller->PlayControllerClipInPoint(AudioClipTypeEnum::Damage, {2, 0, 0});
    // Kept as a raw pointer for comparing identity after the third play, so even a swap for
    // another clip with the same name would be noticed.
    auto* first = s.positional[0]->clip.get();
    s.controller->PlayControllerClipInPoint(AudioClipTypeEnum::Yelp, {3, 0, 0});
    EXPECT_EQ(s.PlayingCount(), 2);
    EXPECT_EQ(s.positional[0]->clip.get(), first) << "a playing sound is not cut";
    // The position is still the one from the second play, so the dropped third call did not move a
    // busy source to x = 3 either.
    EXPECT_EQ(s.positional[1]->transform()->Position(), Vector3(2, 0, 0));
}

TEST(AudioControllerTest, ParametersReachTheSource) {
    AudioScene s(1);
    s.controller->PlayControllerClipInPoint(AudioClipTypeEnum::CastleExplosion, {0, 0, 0},
                                            AudioController::DefaultExplosionAudioParams);
    EXPECT_EQ(s.positional[0]->priority, 64);
    EXPECT_FLOAT_EQ(s.positional[0]->maxDistance, 500);
    EXPECT_FLOAT_EQ(s.positional[0]->volume, 1);
}

// One kind has an entry in two tables, and the call decides which is used: a play at a point takes
// the effects path, an interface play the ui path.
TEST(AudioControllerTest, CloudTransUsesTheBattlePathAtAPointAndTheInterfacePathAsUISound) {
    AudioScene s(1);
    s.controller->PlayControllerClipInPoint(AudioClipTypeEnum::CloudTrans, {0, 0, 0});
    ASSERT_TRUE(s.positional[0]->clip);
    EXPECT_EQ(s.positional[0]->clip->name, "Audio/effects/battle_trans");
    s.controller->PlayUIClip(AudioClipTypeEnum::CloudTrans);
    ASSERT_FALSE(s.ui->OneShots().empty());
    EXPECT_EQ(s.ui->OneShots().back().clip->name, "Audio/ui/battle_trans");
}

TEST(AudioControllerTest, InterfaceSoundsOverlapAsOneShotsOnTheFirstSource) {
    AudioScene s;
    s.controller->PlayUIClip(AudioClipTypeEnum::Click);
    s.controller->PlayUIClip(AudioClipTypeEnum::BuyClick);
    // Both clicks are still active because a one-shot does not replace the one before it, unlike
    // setting the source's clip.
    EXPECT_EQ(s.ui->ActiveOneShots(), 2);
    s.controller->PlayWinMusic();
    EXPECT_FLOAT_EQ(s.ui->OneShots().back().volumeScale, AudioController::END_ROUND_MUSIC_VOLUME);
    EXPECT_EQ(s.controller->LoadAudioClip(AudioClipTypeEnum::KrabRoll)->name,
              "Audio/escort/battle_crab_roll");
    // Loading by kind finds the escort path for KrabRoll but gives null for Win, even though
    // PlayWinMusic has just played through its own call.
    EXPECT_EQ(s.controller->LoadAudioClip(AudioClipTypeEnum::Win), nullptr);
}

// A weapon with two sources and its own clip set.
struct FakeWeapon : AudioSystem::WeaponAudioOwner {
    // Has no initial value, so it must be set before the first play goes through this weapon.
    AudioController* controller;
    std::vector<AudioController::Source> sources;
    // Forwards to the controller with the weapon's own sources in place of the shared list. The
    // chosen source comes back through the reference parameter.
    bool PlayAudioClipNamesInRandom(bool oneShot, AudioClipTypeEnum kind,
                                    const AudioSystem::AudioClipNames& names, AudioSource*& source) override {
        return controller->PlayAudioClipNamesInRandom(oneShot, kind, names, sources,
                                                      AudioController::DefaultAudioParams, source);
    }
};

TEST(WeaponAudioTest, TheLoopVariantLoopsOnAFreeSourceAndEndsOnlyAfterAStart) {
    AudioScene s(2);
    s.AddClip("Audio/weapon/shot");
    s.AddClip("Audio/weapon/end");
    FakeWeapon weapon;
    weapon.controller = s.controller;
    weapon.sources = {AudioController::Source(s.positional[0]), AudioController::Source(s.positional[1])};
    AudioSystem::AudioClipNames clips{{{AudioClipTypeEnum::GunShoot, {"Audio/weapon/shot"}},
                                       {AudioClipTypeEnum::GunEndShoot, {"Audio/weapon/end"}}}};
    AudioSystem::WeaponAudioLoopShoot loop(clips, &weapon);

    loop.EndAudioShoot();
    EXPECT_EQ(s.PlayingCount(), 0) << "no end sound without a shot";

    // Occupies both sources with unrelated clips, so the next shot finds nothing idle.
    for (auto* src : s.positional) {
        src->clip = std::make_shared<AudioClip>();
        src->Play();
    }
    loop.PlayAudioShoot();
    EXPECT_FALSE(loop.IsShooting()) << "no free source: stays idle";
    for (auto* src : s.positional) src->Stop();

    loop.PlayAudioShoot();
    // With the sources stopped, the same call now succeeds, so the failed attempt before it left
    // no state that blocks a new start.
    ASSERT_TRUE(loop.IsShooting());
    EXPECT_TRUE(s.positional[0]->loop);
    loop.EndAudioShoot();
    EXPECT_FALSE(loop.IsShooting());
    // The loop flag must be cleared before the source is used again, otherwise the end sound would
    // repeat for ever.
    EXPECT_FALSE(s.positional[0]->loop);
    EXPECT_EQ(s.positional[0]->clip->name, "Audio/weapon/end")
        << "the stopped source is the first idle one again";
}

TEST(RandomAudioIntervalTest, PlaysEachTimeMoreThanThePauseHasGoneBy) {
    AudioScene s(4);
    GameObject* where = GameObject::Create("Hero");
    // Equal lower and upper bounds take the randomness out, so the pause is exactly 2 s and the
    // number of plays can be predicted.
    AudioSystem::RandomAudioInterval interval(AudioClipTypeEnum::Yelp, where->transform(), 2, 2);
    int plays = 0;
    for (int frame = 0; frame < 250; ++frame) {
        s.app.Step(0.02);
        interval.UpdateTimer();
        // Silences the sources after the timer update and before the play, so PlayingCount then
        // gives just this frame's plays. Without it, a 2 s clip would be counted again in later
        // frames.
        for (auto* src : s.positional) src->Stop();
        interval.PlayAudio();
        plays += s.PlayingCount();
    }
    EXPECT_EQ(plays, 2);  // 5 s: after just over 2 s and again just over 2 s later
}

TEST(BackgroundMusicTest, AFirstLaunchSetsTheMixerToZeroAndMusicFollowsTheAllowedScenes) {
    Application app;
    app.Scenes().Register(0, "Start", [](Scene&) {});
    app.Scenes().Register(2, "Menu", [](Scene&) {});
    app.Scenes().Register(3, "Battle", [](Scene&) {});
    auto mixer = std::make_shared<AudioMixer>();
    // Starting at -20 makes the later reading of 0 proof of a write, not of an untouched default.
    for (const char* p : {"UIVolume", "SFXVolume", "BackMusicVolume"}) mixer->ExposeParameter(p, -20);
    AudioSystem::BackgroundMusicController* music = nullptr;
    AudioSource* menuMusic = nullptr;
    GameObject::Build("Music", [&](GameObject& go) {
        music = go.AddComponent<AudioSystem::BackgroundMusicController>();
        music->GeneralAudioMixer = mixer;
        // Holds the index of the Menu scene, so loading Battle, index 3, must silence the music.
        music->AllowableLevels = {2};
        menuMusic = go.AddComponent<AudioSource>();
        menuMusic->clip = std::make_shared<AudioClip>();
        menuMusic->clip->length = 100;
        menuMusic->playOnAwake = false;
        music->BackMusicInMenu = menuMusic;
        music->BackMusicListener = go.AddComponent<AudioListener>();
    });
    app.Step(0.02);
    for (const char* p : {"UIVolume", "SFXVolume", "BackMusicVolume"}) {
        float db = 1;
        ASSERT_TRUE(mixer->GetFloat(p, db));
        EXPECT_FLOAT_EQ(db, 0) << p;
    }
    EXPECT_TRUE(Preferences::Current().HasKey("MusicVolume"));
    // The fallback of 5 would come back if the key were missing, so 0 shows that a value was
    // stored.
    EXPECT_FLOAT_EQ(Preferences::Current().GetFloat("SoundsVolume", 5), 0);

    app.Scenes().LoadScene(2);
    app.Step(0.02);
    EXPECT_TRUE(menuMusic->IsPlaying());
    app.Scenes().LoadScene(3);
    app.Step(0.02);
    EXPECT_FALSE(menuMusic->IsPlaying());
    EXPECT_FALSE(music->BackMusicListener->Enabled());
    app.Scenes().LoadScene(2);
    app.Step(0.02);
    EXPECT_TRUE(menuMusic->IsPlaying());
    // The clip is 100 s long and one 0.02 s frame has passed since the return, so a time below 0.1
    // fits a fresh start. The listener was switched off in between along with the music.
    EXPECT_LT(menuMusic->PlaybackTime(), 0.1) << "from its start";

    // A second controller removes itself.
    GameObject* second = GameObject::Build(
        "Music2", [](GameObject& go) { go.AddComponent<AudioSystem::BackgroundMusicController>(); });
    // A Ref turns false once its object is destroyed, which the raw pointer could not report.
    Ref<GameObject> secondRef(second);
    app.Step(0.02);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(AudioSystem::BackgroundMusicController::Instance(), music);
}

}  // namespace Quornix::Testing

namespace Quornix::Testing {

// With a 1 s countdown, the hit comes at 0.8 s and the next check at 1.6 s, when the first
// countdown would have run out. The last 0.4 s bring the time since the hit to 1.2 s, so the sound
// stops.
TEST(PlayAudioOnCloudsTransTest, AHitKeepsTheSoundGoingWithoutRestartingIt) {
    Application app;
    AudioSystem::PlayAudioOnCloudsTrans* player = nullptr;
    AudioSource* source = nullptr;
    GameObject::Build("Cloud", [&](GameObject& go) {
        source = go.AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>();
        // Far longer than the test runs, so a stop can come from the countdown but not from the
        // clip's end.
        source->clip->length = 100;
        source->playOnAwake = false;
        player = go.AddComponent<AudioSystem::PlayAudioOnCloudsTrans>();
        player->CurrentSource = source;
        player->TimePlayLoop = 1;
    });
    EXPECT_FALSE(source->IsPlaying()) << "the first activation does not start it";
    player->PlayAudio();
    app.Run(40, 0.02);
    player->PlayAudio();
    EXPECT_EQ(source->PlayCount(), 1);
    app.Run(40, 0.02);
    EXPECT_TRUE(source->IsPlaying()) << "the hit restarted the countdown";
    app.Run(20, 0.02);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace Quornix::Testing
