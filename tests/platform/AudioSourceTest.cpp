/*
 * Checks when an audio source plays, pauses and stops, by stepping an application in 0.1 s frames
 * and reading the playback position. Sources are configured while their object is being built,
 * before play-on-awake takes effect. Clips here are only a name and a length, which is all these
 * timings need.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

std::shared_ptr<AudioClip> Clip(std::string name, double length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = length;
    return clip;
}

AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
    AudioSource* source = nullptr;
    GameObject::Build("Speaker", [&](GameObject& o) {
        source = o.AddComponent<AudioSource>();
        // Must be set inside the build callback; once Build returns, a source left on
        // play-on-awake is already playing.
        source->playOnAwake = false;
        source->clip = std::move(clip);
    });
    return source;
}

TEST(AudioSource, StopsAfterItsClipUnlessLooping) {
    struct Case {
        bool loop;
        float pitch;
        int framesPlaying;  // of 0.1 s
    };
    // Pitch scales the position: at 0.5 each frame adds 0.05 s, so the 0.3 s clip still plays
    // after five frames (0.25) and ends on the sixth. The looping case runs for 10 s and must stay
    // below the clip's length.
    for (Case c : {Case{false, 1, 2}, Case{false, 0.5f, 5}, Case{true, 1, 100}}) {
        Application app;
        AudioSource* a = MakeSource(Clip("Shot", 0.3));
        a->loop = c.loop;
        a->pitch = c.pitch;
        a->Play();
        app.Run(c.framesPlaying, 0.1);
        EXPECT_TRUE(a->IsPlaying()) << "loop " << c.loop << " pitch " << c.pitch;
        if (c.loop) {
            EXPECT_LT(a->PlaybackTime(), 0.3);
            continue;
        }
        app.Step(0.1);
        EXPECT_FALSE(a->IsPlaying()) << "pitch " << c.pitch;
        // Stopping at the end also rewinds to the start.
        EXPECT_EQ(a->PlaybackTime(), 0);
    }
}

TEST(AudioSource, OneShotsAreRecordedAndPlayWithoutAClipIsLogged) {
    Application app;
    app.GetLog().StartCapture();
    AudioSource* a = MakeSource(nullptr);
    a->PlayOneShot(Clip("Click", 0.2), 0.5f);
    // A one-shot without a clip is not recorded, so the list keeps a single entry.
    a->PlayOneShot(nullptr);
    ASSERT_EQ(a->OneShots().size(), 1u);
    EXPECT_EQ(a->OneShots()[0].clip->name, "Click");
    EXPECT_FLOAT_EQ(a->OneShots()[0].volumeScale, 0.5f);
    EXPECT_TRUE(a->Calls().Contains("PlayOneShot Click 0.5"));
    EXPECT_FALSE(a->IsPlaying()) << "a one-shot is not the source's clip";
    EXPECT_EQ(a->ActiveOneShots(), 1);
    // 0.3 s is longer than the 0.2 s click, so it is no longer active.
    app.Run(3, 0.1);
    EXPECT_EQ(a->ActiveOneShots(), 0);
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "without a clip"));
}

TEST(AudioSource, RunsOnUnscaledTimeAndStopsForTheListenersPause) {
    Application app;
    AudioSource* music = MakeSource(Clip("Theme", 10));
    AudioSource* ui = MakeSource(Clip("Menu", 10));
    ui->ignoreListenerPause = true;
    music->Play();
    ui->Play();
    Time::SetTimeScale(0);
    app.Run(5, 0.1);
    EXPECT_NEAR(music->PlaybackTime(), 0.5, 1e-6) << "time scale 0 does not stop audio";
    AudioListener::SetPaused(true);
    // Only the source that ignores the listener's pause moves on, from 0.5 to 1.0.
    app.Run(5, 0.1);
    EXPECT_NEAR(music->PlaybackTime(), 0.5, 1e-6);
    EXPECT_NEAR(ui->PlaybackTime(), 1.0, 1e-6);
    AudioListener::SetPaused(false);
    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    // A frame passes while the source itself is paused, and the position checked below must not
    // include it.
    app.Step(0.1);
    music->UnPause();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->PlaybackTime(), 0.5, 1e-6);
    music->mute = true;
    EXPECT_EQ(music->EffectiveVolume(), 0);
    music->gameObject()->SetActive(false);
    EXPECT_FALSE(music->IsPlaying()) << "a deactivated source falls silent";
}

TEST(AudioSource, PlayOnAwakeAndPlayClipAtPointCleanUpAfterTheClip) {
    Application app;
    AudioSource* a = nullptr;
    GameObject::Build("Ambience", [&](GameObject& o) {
        a = o.AddComponent<AudioSource>();
        a->clip = Clip("Wind", 1);
    });
    // The clip was assigned in the build callback, so the source had it in time to start by
    // itself.
    EXPECT_TRUE(a->IsPlaying());

    AudioSource* shot = AudioSource::PlayClipAtPoint(Clip("Boom", 0.5), {1, 2, 3});
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(shot->transform()->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(shot->spatialBlend, 1);
    // After 0.4 s the 0.5 s clip still holds its temporary object; two more frames pass the end
    // and the object is gone.
    app.Run(4, 0.1);
    EXPECT_NE(GameObject::Find("One shot audio"), nullptr);
    app.Run(2, 0.1);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

}  // namespace

}  // namespace Quornix::Testing
