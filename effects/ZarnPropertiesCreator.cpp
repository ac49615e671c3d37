#include "effects/ZarnPropertiesCreator.h"

#include "effects/FearAction.h"

namespace Quornix::Effects {

namespace {

void AddFear(BlackBox& box, Core::GameObject*, float seconds) {
    box.Add(std::make_shared<ActionResolver::FearAction>(seconds));
}

}  // namespace

std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> ZarnPropertiesCreator::Fear(float power) {
    auto property = std::make_shared<Core::SimpleStatelessProperty<BlackBox>>(&AddFear);
    property->SetPower(power);
    return property;
}

std::shared_ptr<Core::StatelessBlinkProperty<EffectIconHolder>> ZarnPropertiesCreator::Icon(
    TemporaryEffectIcon iconId, float time) {
    auto property = std::make_shared<Core::StatelessBlinkProperty<EffectIconHolder>>(
        nullptr, [iconId, time](EffectIconHolder& holder) { holder.AddIcon(iconId, time); });
    property->SetPower(UNTIL_CHAIN_ENDS);
    return property;
}

}  // namespace Quornix::Effects
