#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "effects/core/IProperty.h"
#include "effects/core/ITemporary.h"
#include "effects/core/TemporaryEffectHandler.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Testing {

// What the fake properties did, with the game time at which they did it.
struct Journal {
    struct Entry {
        std::string what;
        double time;
    };
    std::vector<Entry> entries;

    void Note(std::string what) { entries.push_back({std::move(what), Engine::Time::SinceStart()}); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.what);
        return out;
    }
    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> out;
        for (const auto& e : entries)
            if (e.what == what) out.push_back(e.time);
        return out;
    }
    void Clear() { entries.clear(); }
};

inline std::string PowerText(float power) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", power);
    return buffer;
}

// Notes "<name>+<power>" when fired and "<name>-" when deactivated; its clones write to the same journal.
class RecordingProperty : public Effects::Core::IProperty {
public:
    RecordingProperty(std::shared_ptr<Journal> journal, std::string name)
        : journal(std::move(journal)), name(std::move(name)) {}
    void Activate(Engine::GameObject*, Engine::GameObject*, float power) override {
        journal->Note(name + "+" + PowerText(power));
    }
    void Deactivate() override { journal->Note(name + "-"); }
    std::shared_ptr<Effects::Core::IProperty> Clone() const override {
        return std::make_shared<RecordingProperty>(journal, name);
    }

private:
    std::shared_ptr<Journal> journal;
    std::string name;
};

// Runs an action when fired (a lethal hit that cleans the bearer, an effect thrown on the bearer).
class ActionProperty : public Effects::Core::IProperty {
public:
    using Action = std::function<void(Engine::GameObject* target)>;
    explicit ActionProperty(Action action) : action(std::move(action)) {}
    void Activate(Engine::GameObject*, Engine::GameObject* target, float) override { action(target); }
    void Deactivate() override {}
    std::shared_ptr<Effects::Core::IProperty> Clone() const override {
        return std::make_shared<ActionProperty>(action);
    }

private:
    Action action;
};

// An innermost effect of another kind: ends when told to; equal to its own kind by name.
class FlagTemporary : public Effects::Core::ITemporary {
public:
    explicit FlagTemporary(std::string name) : name(std::move(name)) {}
    bool finished = false;
    bool IsFinished() const override { return finished; }
    void Update(float) override {}
    std::shared_ptr<Effects::Core::ITemporary> CloneTemporary() const override {
        return std::make_shared<FlagTemporary>(name);
    }
    void Activate(Engine::GameObject*, Engine::GameObject*, float) override {}
    void Deactivate() override {}
    bool SameEffect(const Effects::Core::ITemporary& other) const override {
        auto* o = dynamic_cast<const FlagTemporary*>(&other);
        return o && o->name == name;
    }
    std::size_t Hash() const override { return std::hash<std::string>{}(name); }
    std::string ToString() const override { return "FlagTemporary " + name; }

private:
    std::string name;
};

// Small components that properties act on.
class Mover : public Engine::Component {
public:
    float speed = 10;
    int writes = 0;
};
class Glow : public Engine::Component {
public:
    bool on = false;
    int enables = 0;
    int disables = 0;
};
class Attacker : public Engine::Component {
public:
    float bonus = 1;
};

// One application with a hero that bears a handler and a mover, stepped in frames of fixed length.
struct EffectWorld {
    Engine::Application app;
    Engine::GameObject* hero = nullptr;
    Effects::Core::TemporaryEffectHandler* handler = nullptr;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    EffectWorld() {
        hero = Engine::GameObject::Build("Hero", [&](Engine::GameObject& o) {
            handler = o.AddComponent<Effects::Core::TemporaryEffectHandler>();
            o.AddComponent<Mover>();
        });
    }
    std::shared_ptr<RecordingProperty> Recorder(const std::string& name) const {
        return std::make_shared<RecordingProperty>(journal, name);
    }
    // Frames until the first one after which `done` holds (at most `limit`); returns their number.
    template <class Pred>
    int StepUntil(double frame, Pred done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            app.Step(frame);
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace Quornix::Testing
