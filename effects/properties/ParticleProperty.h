#pragma once
#include <memory>
#include <string>

#include "effects/core/BlinkProperty.h"
#include "heroes/PlayerParticleHandler.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects {

// A body, floor or weapon start-point effect of the bearer on every client while it lasts.
class ParticleProperty final : public Core::BlinkProperty<Heroes::PlayerParticleHandler> {
public:
    using Position = Heroes::PlayerParticleHandler::Position;
    static constexpr int NoInstance = -1;

    ParticleProperty(Position pos, int id, float power) : _pos(pos), _id(id) { SetPower(power); }
    std::shared_ptr<Core::IProperty> Clone() const override;
    Position Where() const { return _pos; }
    int Id() const { return _id; }

protected:
    void Enable(Heroes::PlayerParticleHandler& handler) override;
    void Disable(Heroes::PlayerParticleHandler& handler) override;

private:
    int _instanceId = NoInstance;
    Position _pos;
    int _id;
};

// A named weapon start-point effect that shows nothing of its own.
class StartAttackPointParticle final : public Core::BlinkProperty<Heroes::WeaponSystem> {
public:
    StartAttackPointParticle(std::string particle, float power) : ParticleStr(std::move(particle)) {
        SetPower(power);
    }
    std::shared_ptr<Core::IProperty> Clone() const override {
        return std::make_shared<StartAttackPointParticle>(ParticleStr, power);
    }
    const std::string ParticleStr;

protected:
    void Enable(Heroes::WeaponSystem&) override {}
    void Disable(Heroes::WeaponSystem&) override {}
};

}  // namespace Quornix::Effects
