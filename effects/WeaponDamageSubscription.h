#pragma once
#include <functional>

#include "platform/engine/core/Event.h"

namespace Quornix::Heroes {
class DamageHandler;
class WeaponSystem;
}  // namespace Quornix::Heroes

namespace Quornix::Effects {

// A listener of the damage that a hero's current weapon action applies. It belongs to that action: a
// weapon change drops it, and unsubscribing later never touches the new action. Ends with its owner.
class WeaponDamageSubscription {
public:
    using Handler = std::function<void(Heroes::DamageHandler* damaged, float damage)>;

    // Replaces any earlier subscription; false when the weapon system has no action.
    bool Subscribe(Heroes::WeaponSystem& weapons, Handler handler);
    void Unsubscribe() { connection.Disconnect(); }
    bool Active() const { return connection.Connected(); }

private:
    Engine::Connection connection;
};

}  // namespace Quornix::Effects
