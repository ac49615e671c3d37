#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "heroes/HeroGlobalData.h"

namespace Quornix::Heroes {

// A hit, an effect or a kill names its source; a peer may name only a source it speaks for, exactly as
// that source is known here, so it can neither hit for another player nor hand the kill to one.
struct DamageSource {
    // Why the claim of `sender` is refused, or none. The master and the one that speaks for `victimView`
    // (where the effects thrown at it run) may name any source; anyone else only its own.
    static std::optional<std::string> Refusal(const HeroGlobalData& source, std::int32_t sender,
                                              std::int32_t victimView);
    // Why `amount` is more than the source can deal in one hit, or none. The master's hits (the room's
    // blasts, creatures and bots) and those of the one hit (the effects thrown at it) are its own word;
    // a source no longer here is held to the strongest hero that is.
    static std::optional<std::string> AmountRefusal(float amount, const HeroGlobalData& source,
                                                    std::int32_t sender, std::int32_t victimView);
    // The kind of line an amount refusal is logged under, once per sender.
    static constexpr const char* AmountKind = "a hit stronger than its source deals";
};

}  // namespace Quornix::Heroes
