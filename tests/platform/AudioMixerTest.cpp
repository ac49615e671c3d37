/*
 * Checks that a mixer's exposed decibel values can be overridden and restored, that bad names and
 * values are refused, and that group search and volume conversion give the expected results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/core/Application.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

TEST(AudioMixer, ExposedParametersSetReadAndClear) {
    Application app;
    app.GetLog().StartCapture();
    AudioMixer mixer;
    mixer.ExposeParameter("MusicVolume", -5);
    float db = 123;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -5);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -80));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -80);
    // Clearing drops the value that was set and brings back the -5 given when the parameter was
    // exposed.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -5);

    db = 7;
    EXPECT_FALSE(mixer.SetFloat("Nope", 0));
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    EXPECT_FALSE(mixer.ClearFloat("Nope"));
    EXPECT_FLOAT_EQ(db, 7) << "an unknown parameter leaves the output alone";
    // Not-a-number is refused even for a known parameter, and logged as an error.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::nanf("")));
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "non-number"));
}

TEST(AudioMixer, GroupsAndDecibelConversions) {
    AudioMixer mixer;
    mixer.AddGroup("Master");
    mixer.AddGroup("Master/Music");
    mixer.AddGroup("Master/SFX");
    EXPECT_EQ(mixer.FindMatchingGroups("Music"), std::vector<std::string>{"Master/Music"});
    // An empty search text matches all three groups.
    EXPECT_EQ(mixer.FindMatchingGroups("").size(), 3u);
    struct Case {
        float linear, db;
    };
    // A factor of 0.1 is 20 * log10(0.1) = -20 dB. Zero has no finite logarithm, so it maps to the
    // lowest level, which converts back to 0.
    for (Case c : {Case{1, 0}, Case{0.1f, -20}, Case{0, AudioMixer::MinDecibels}}) {
        EXPECT_NEAR(AudioMixer::LinearToDecibels(c.linear), c.db, 1e-4) << c.linear;
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.db), c.linear, 1e-6) << c.db;
    }
}

}  // namespace

}  // namespace Quornix::Testing
