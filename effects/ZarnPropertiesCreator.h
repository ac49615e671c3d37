#pragma once
#include <memory>

#include "effects/BlackBox.h"
#include "effects/EffectIconHolder.h"
#include "effects/core/SimpleStatelessProperty.h"
#include "effects/core/StatelessBlinkProperty.h"

namespace Quornix::Effects {

// The game's vocabulary of effect properties: what an effect can do to a hero. Every creator returns a
// new property.
class ZarnPropertiesCreator {
public:
    // Largest single-precision float: a blink of this power stays on until its chain ends.
    static constexpr float UNTIL_CHAIN_ENDS = 3.4028235e38f;

    // At every firing adds a new fear action of Power x firing power seconds to the target's resolver.
    static std::shared_ptr<Core::SimpleStatelessProperty<BlackBox>> Fear(float power);
    // Shows the icon over the target's panel for `time` seconds, once for the whole effect.
    static std::shared_ptr<Core::StatelessBlinkProperty<EffectIconHolder>> Icon(TemporaryEffectIcon iconId,
                                                                                float time);
};

}  // namespace Quornix::Effects
