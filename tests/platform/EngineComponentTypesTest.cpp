/*
 * Loads assets and object templates described in JSON and checks the components built from them,
 * including what is logged when the data is wrong. AssetsFolder writes a manifest to a temporary
 * folder and supplies settings that point an application at it. The application resolves typed
 * paths against that manifest, and a registered template is then instantiated into a game object
 * whose fields are compared with the JSON. The folder is declared ahead of the application so that
 * it outlives it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/Camera.h"
#include "platform/engine/rendering/Light.h"
#include "platform/engine/rendering/LineRenderer.h"
#include "platform/engine/rendering/MeshFilter.h"
#include "platform/engine/rendering/MeshRenderer.h"
#include "platform/engine/rendering/ParticleSystem.h"
#include "platform/engine/rendering/Sprite.h"
#include "tests/fixtures/engine/EngineModules.h"

using namespace Quornix::Engine;

namespace Quornix::Testing {

namespace {

// An assets folder of its own with a manifest, removed afterwards.
class AssetsFolder {
public:
    explicit AssetsFolder(const std::string& manifest) {
        // The process id separates runs and the address of this object separates folders alive at
        // the same time, so two of them never share a manifest.
        root =
            std::filesystem::temp_directory_path() / ("quornix-assets-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(root);
        // The stream is a temporary, closed at the end of this statement, so the manifest is fully
        // on disk before an application can read it.
        std::ofstream(root / "resources.json") << manifest;
    }
    ~AssetsFolder() { std::filesystem::remove_all(root); }
    ApplicationSettings Settings() const {
        ApplicationSettings s;
        s.assetsFolder = root;
        // The assets folder is set first and the settings are then handed on, so the modules are
        // added to settings that already name it.
        return Testing::WithEngineModules(std::move(s));
    }

private:
    std::filesystem::path root;
};

// Entries are grouped by asset type and then by path, and some name others: the sprite and the
// material both refer to Textures/Atlas. Audio/Broken has text where a number belongs, to give the
// loader one malformed entry in an otherwise sound manifest.
constexpr const char* Manifest = R"({
  "AudioClip": {"Audio/Weapons/Swing": {"length": 0.4}, "Audio/Broken": {"length": "long"}},
  "Texture2D": {"Textures/Atlas": {"width": 8, "height": 4, "format": "RGB24", "color": [0, 1, 0]}},
  "Sprite": {"UI/Gold": {"texture": "Textures/Atlas", "rect": [0, 0, 4, 4]}},
  "AudioMixer": {"Audio/Mixer": {"groups": ["Master", "Master/Music"], "parameters": {"MusicVolume": -3}}},
  "Material": {"Materials/Hero": {"shader": "Mobile/Diffuse", "color": [1, 0, 0], "mainTexture": "Textures/Atlas"}},
  "AnimationClip": {"Animations/Swing": {"length": 0.6, "events": [{"time": 0.2, "name": "Hit", "int": 2}]}}
})";

// Stands for the weapon code listening on the hero.
class HitCounter : public Component {
public:
    int hits = 0;
    bool OnMessage(std::string_view name, const std::any&) override {
        // The comparison adds 1 for Hit and 0 for any other name, while every message is reported
        // as handled.
        hits += name == "Hit";
        return true;
    }
};

TEST(EngineComponentTypes, ManifestAssetsLoadByPathAndMissingOnesAreWarned) {
    AssetsFolder folder(Manifest);
    Application app(folder.Settings());
    app.GetLog().StartCapture();
    auto& res = app.GetResources();
    auto swing = res.Load<AudioClip>("Audio/Weapons/Swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_DOUBLE_EQ(swing->length, 0.4);
    EXPECT_EQ(swing->name, "Swing");
    // Pointers are compared, so a second load that built an equal clip would fail here.
    EXPECT_EQ(res.Load<AudioClip>("Audio/Weapons/Swing"), swing) << "loaded once";
    auto atlas = res.Load<Texture2D>("Textures/Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Width(), 8);
    // With a width of 8 and a height of 4, (7, 3) is the last pixel, so the fill colour has to
    // reach the far corner.
    EXPECT_EQ(atlas->GetPixel(7, 3), Color::Green());
    // The sprite must share the texture loaded above, not hold a copy made from the same entry.
    EXPECT_EQ(res.Load<Sprite>("UI/Gold")->GetTexture(), atlas);
    float db = 0;
    EXPECT_TRUE(res.Load<AudioMixer>("Audio/Mixer")->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -3);
    EXPECT_EQ(res.Load<Material>("Materials/Hero")->MainTexture(), atlas);

    EXPECT_EQ(res.Load<AudioClip>("Audio/Nowhere"), nullptr);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Warning, "Resource not found: 'Audio/Nowhere'"));
    // This path exists, but under AudioClip, so asking for it as a texture finds nothing.
    EXPECT_EQ(res.Load<Texture2D>("Audio/Weapons/Swing"), nullptr) << "paths are per type";
    EXPECT_EQ(res.Load<AudioClip>("Audio/Broken"), nullptr);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "'Audio/Broken' (AudioClip) is malformed"));
}

TEST(EngineComponentTypes, ABrokenManifestIsLoggedAndGivesNothing) {
    // The text does not parse at all, and the failure has to surface as a log entry and a null
    // asset, not as an exception.
    AssetsFolder folder("{ not json");
    Application app(folder.Settings());
    app.GetLog().StartCapture();
    EXPECT_EQ(app.GetResources().Load<AudioClip>("Audio/UI/Click"), nullptr);
    EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, "is not a JSON object"));
}

TEST(EngineComponentTypes, TheRepositoryManifestHoldsTheInterfaceClick) {
    // No assets folder of the test's own is set here, so the clip comes from the one the default
    // settings lead to.
    Application app(Testing::WithEngineModules());
    auto click = app.GetResources().Load<AudioClip>("Audio/UI/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_DOUBLE_EQ(click->length, 0.3);
}

TEST(EngineComponentTypes, ADataTemplateBuildsTheStandIns) {
    AssetsFolder folder(Manifest);
    Application app(folder.Settings());
    auto& res = app.GetResources();
    // The template below names HitCounter as a component type, so its builder is registered before
    // the template is instantiated.
    res.RegisterComponentType("HitCounter", [](GameObject& o, const nlohmann::json&) -> Component* {
        return o.AddComponent<HitCounter>();
    });
    // The values are chosen to be told apart from likely defaults, such as a volume of 0.7 and a
    // disabled renderer. The Swing state gives a clip in place of a length, so its 0.6 s and its
    // event at 0.2 s come from the manifest, and its next field leads back to Idle.
    auto hero = nlohmann::json::parse(R"({
      "name": "Hero", "layer": "Player",
      "components": [
        {"type": "Animator", "states": [{"name": "Idle", "length": 1, "loop": true},
                                        {"name": "Swing", "clip": "Animations/Swing", "next": "Idle"}],
         "triggers": [{"trigger": "Attack", "to": "Swing"}], "parameters": {"Speed": 0.5, "Dead": false}},
        {"type": "HitCounter"},
        {"type": "AudioSource", "clip": "Audio/Weapons/Swing", "volume": 0.7, "spatialBlend": 1,
         "output": "Master/SFX", "playOnAwake": false},
        {"type": "ParticleSystem", "duration": 2, "loop": false, "playOnAwake": false},
        {"type": "MeshFilter", "mesh": "Cube"},
        {"type": "MeshRenderer", "material": "Materials/Hero", "enabled": false},
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "useWorldSpace": false},
        {"type": "Light", "lightType": "Spot", "intensity": 2, "color": [1, 0.5, 0]}
      ],
      "children": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 2, -5],
         "components": [{"type": "Camera", "fieldOfView": 50, "cullingMask": ["Player", "Terrain"],
                         "eventMask": 0, "pixelWidth": 1280, "pixelHeight": 720}]}
      ]})");
    ASSERT_TRUE(res.RegisterTemplateFromJson("Heroes/Hero", hero));
    GameObject* go = res.Instantiate("Heroes/Hero");
    ASSERT_NE(go, nullptr);

    auto* animator = go->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(animator->HasParameter("Dead"));
    auto* audio = go->GetComponent<AudioSource>();
    EXPECT_EQ(audio->clip, res.Load<AudioClip>("Audio/Weapons/Swing"));
    EXPECT_FLOAT_EQ(audio->volume, 0.7f);
    EXPECT_EQ(audio->outputAudioMixerGroup, "Master/SFX");
    EXPECT_FALSE(audio->IsPlaying());
    EXPECT_FALSE(go->GetComponent<ParticleSystem>()->loop);
    auto* renderer = go->GetComponent<MeshRenderer>();
    EXPECT_FALSE(renderer->Enabled());
    // The colour comes from the material's manifest entry, so this also shows that the path in the
    // template was resolved.
    EXPECT_EQ(renderer->GetSharedMaterial()->MainColor(), Color::Red());
    EXPECT_NEAR(renderer->GetBounds().Size().x, 1, 1e-5) << "the cube's bounds";
    EXPECT_FALSE(go->GetComponent<LineRenderer>()->useWorldSpace);
    EXPECT_EQ(go->GetComponent<Light>()->type, LightType::Spot);
    // Eye is the one object tagged MainCamera, and it is a child, so the search has to see more
    // than the root of the template.
    Camera* main = Camera::Main();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Eye");
    EXPECT_FLOAT_EQ(main->fieldOfView, 50);
    EXPECT_EQ(main->cullingMask, LayerMask::GetMask({"Player", "Terrain"}));
    EXPECT_EQ(main->eventMask, LayerMask::None());

    // The swing's event reaches the weapon code on the hero at 0.2 s of the clip.
    animator->SetTrigger("Attack");
    // Two frames of 0.1 s bring the clip to 0.2 s, where the event lies; it must have fired once
    // by then while the state is still Swing.
    app.Run(2, 0.1);
    EXPECT_EQ(animator->CurrentStateName(), "Swing");
    EXPECT_EQ(go->GetComponent<HitCounter>()->hits, 1);
    // Six more frames make 0.8 s in all, past the clip's 0.6 s, so the state has moved on to Idle.
    app.Run(6, 0.1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(EngineComponentTypes, MalformedFieldsFailTheTemplateWithALog) {
    Application app(Testing::WithEngineModules());
    app.GetLog().StartCapture();
    auto& res = app.GetResources();
    struct Case {
        const char* component;
        const char* logged;
    };
    // Each case pairs one faulty component with a piece of the message it must log. In the last,
    // the mesh has a single vertex, so only index 0 is valid and the triangle's 1 and 2 point past
    // the end.
    for (Case c : {Case{R"({"type": "Camera", "cullingMask": ["NoSuchLayer"]})", "unknown layer"},
                   Case{R"({"type": "Light", "lightType": "Laser"})", "unknown lightType"},
                   Case{R"({"type": "AudioSource", "volume": "loud"})", "malformed"},
                   Case{R"({"type": "MeshFilter", "mesh": {"vertices": [[0,0,0]], "triangles": [0, 1, 2]}})",
                        "triangles"}}) {
        // Captured lines are dropped between cases, so a message from an earlier one can't satisfy
        // the check below.
        app.GetLog().ClearCaptured();
        auto description =
            nlohmann::json::parse(std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        // The build from JSON returns false inside the callback, yet the object itself is still
        // made, which is why each pass destroys it at the end.
        GameObject* go =
            GameObject::Build("Bad", [&](GameObject& o) { EXPECT_FALSE(res.BuildFromJson(o, description)); });
        EXPECT_TRUE(app.GetLog().Contains(LogLevel::Error, c.logged)) << c.component;
        Object::DestroyImmediate(go);
    }
}

}  // namespace

}  // namespace Quornix::Testing
