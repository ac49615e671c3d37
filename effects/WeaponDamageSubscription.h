#pragma once
#include <functional>
#include <memory>

namespace Quornix::Heroes {
class DamageHandler;
class WeaponAbstractAction;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects {

// A listener of the damage that a hero's current weapon action applies. It belongs to that action: a
// weapon change drops it, and unsubscribing later never touches the new action. Ends with its owner.
class WeaponDamageSubscription {
public:
    using Handler = std::function<void(Heroes::DamageHandler* damaged, float damage)>;

    WeaponDamageSubscription() = default;
    ~WeaponDamageSubscription() { Unsubscribe(); }
    WeaponDamageSubscription(const WeaponDamageSubscription&) = delete;
    WeaponDamageSubscription& operator=(const WeaponDamageSubscription&) = delete;

    // Replaces any earlier subscription; false when the weapon system has no action.
    bool Subscribe(Heroes::WeaponSystem& weapons, Handler handler);
    void Unsubscribe();
    bool Active() const;

private:
    Heroes::WeaponAbstractAction* action = nullptr;
    std::weak_ptr<const bool> actionLife;
    int id = 0;
};

}  // namespace Quornix::Effects
