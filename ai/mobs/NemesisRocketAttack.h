#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/mobs/NemesisAttack.h"
#include "platform/net/Value.h"

namespace Quornix::AI {

class EndAttackAnimationEvent;

// The boss's rocket: it turns towards a point and, at the animation event, launches a networked grenade of
// the weapon system in a 60-degree arc that lands at the point's distance. Master only.
class NemesisRocketAttack : public NemesisAttack {
public:
    static constexpr std::string_view RocketTemplate = "Weapons/explode_grenadelauncher_bossNemesis_patron";
    static constexpr int ROCKET_WEAPON_ID = 33;
    static constexpr float TurnTime = 1;
    // The rocket leaves this far in front of the boss's centre: a nearer point is thrown at zero speed.
    static constexpr float LaunchOffset = 2;
    static constexpr float EndDelay = 0.1f;

    std::vector<Engine::Ref<Engine::GameObject>> _rocketRespawn;
    Engine::Ref<EndAttackAnimationEvent> _endAttackEvent;
    std::string _rocketTemplateName{RocketTemplate};
    float explosionForce = 5;
    float damageRadius = 3;
    float damageMax = 50;
    // The next rocket's instantiation data, and the throw it carries.
    Net::ValueArray rocketData;
    glm::vec3 rocketDirection{0};
    float rocketForward = 0;
    float rocketUp = 0;

    bool Init(const VantrelLab::Nivorn::Mobs::MobItemModel& record) override;
    // Master: a rocket at the world point `target`.
    virtual void StartAttack(const Engine::Vector3& target, std::function<void()> endAttackAction);
    void ResetAttack() override;

    // The forward and upward launch speeds of a 60-degree throw that lands `d` units away.
    static Engine::Vector2 CalculateRocketFlyForce(float d);
    // Rockets this client launched, for tests and the trace.
    int Launched() const { return launched; }

protected:
    void Awake() override;
    void OnEnable() override;
    virtual Engine::Routine EndRocketAttackCoroutine();
    // One rocket from launch point `point` with the payload as it is now; false (logged) without one.
    bool LaunchRocket(std::size_t point);
    // After the last rocket: the animation's end, the brain's callback 0.1 s later, the reload.
    Engine::Routine EndLaunch();
    // Entries that follow the boss's numbers and identity, written before each launch.
    void RefreshRocketData();

private:
    Engine::Routine Aim(Engine::Vector3 target);

    int launched = 0;
};

// Four rockets from the first four launch points, 0.05 s apart.
class NemesisFourRocketAttack : public NemesisRocketAttack {
public:
    static constexpr std::size_t Rockets = 4;
    static constexpr float BetweenRockets = 0.05f;

protected:
    Engine::Routine EndRocketAttackCoroutine() override;
};

}  // namespace Quornix::AI
