#include "effects/properties/ParticleProperty.h"

#include <utility>

namespace Quornix::Effects {

std::shared_ptr<Core::IProperty> ParticleProperty::Clone() const {
    auto copy = std::make_shared<ParticleProperty>(_pos, _id, power);
    copy->_instanceId = _instanceId;
    return copy;
}

void ParticleProperty::Enable(Heroes::PlayerParticleHandler& handler) {
    // A reapplication keeps the effect already shown; a second one would stay for good.
    if (_instanceId != NoInstance) return;
    _instanceId = handler.CreateParticle(_pos, _id);
}

void ParticleProperty::Disable(Heroes::PlayerParticleHandler& handler) {
    // Switched off at its time and again at the chain's end: the effect goes once.
    const int instance = std::exchange(_instanceId, NoInstance);
    if (instance != NoInstance) handler.DestroyParticle(instance);
}

}  // namespace Quornix::Effects
