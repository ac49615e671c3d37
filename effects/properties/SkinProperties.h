#pragma once
#include <memory>
#include <string>

#include "effects/core/BlinkProperty.h"
#include "heroes/SkinController.h"
#include "platform/engine/core/Math.h"

namespace Quornix::Effects {

// The red glow of the weapon in the bearer's right hand while it lasts; the glow's colour comes back.
class DemonSword final : public Core::BlinkProperty<Heroes::SkinController> {
public:
    explicit DemonSword(float power = 1000) { SetPower(power); }
    std::shared_ptr<Core::IProperty> Clone() const override { return std::make_shared<DemonSword>(power); }
    // Colours the two particle systems of the weapon's effect node; returns the first one's colour
    // before (black when the hand holds no such node).
    static Engine::Color SetColorToWeaponParticles(Heroes::SkinController& skin, const Engine::Color& colour);

protected:
    void Enable(Heroes::SkinController& skin) override;
    void Disable(Heroes::SkinController& skin) override;

private:
    Engine::Color defaultColor = Engine::Color::Black();
    bool glowing = false;
};

// A temporary skin, on every client.
class SkinChange final : public Core::BlinkProperty<Heroes::SkinController> {
public:
    SkinChange(std::string skinName, float power) : _skinName(std::move(skinName)) { SetPower(power); }
    std::shared_ptr<Core::IProperty> Clone() const override {
        return std::make_shared<SkinChange>(_skinName, power);
    }
    const std::string& SkinName() const { return _skinName; }

protected:
    void Enable(Heroes::SkinController& skin) override { skin.ReplaceSkinSync(_skinName); }
    void Disable(Heroes::SkinController& skin) override { skin.ReturnDefaultSkinSync(); }

private:
    std::string _skinName;
};

// An animator flag of the skin shown, on while it lasts.
class AnimationStarterProperty final : public Core::BlinkProperty<Heroes::SkinController> {
public:
    AnimationStarterProperty(std::string state, float power) : _stateId(std::move(state)) { SetPower(power); }
    std::shared_ptr<Core::IProperty> Clone() const override {
        return std::make_shared<AnimationStarterProperty>(_stateId, power);
    }

protected:
    void Enable(Heroes::SkinController& skin) override { Set(skin, true); }
    void Disable(Heroes::SkinController& skin) override { Set(skin, false); }

private:
    void Set(Heroes::SkinController& skin, bool value) const;
    std::string _stateId;
};

}  // namespace Quornix::Effects
