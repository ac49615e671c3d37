#include "heroes/DamageSource.h"

#include <algorithm>

#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

std::optional<std::string> DamageSource::Refusal(const HeroGlobalData& source, std::int32_t sender,
                                                 std::int32_t victimView) {
    Net::NetworkClient& client = Net::Network::Client();
    const Net::PlayerPtr master = client.MasterClient();
    // The master hits for the room's objects (a barrel's blast in its shooter's name, the creatures, the
    // bots), so its word on a source stands.
    if (master && master->actorNumber == sender) return std::nullopt;
    // The owner of the one hit runs the effects thrown at it; their ticks name the thrower.
    if (client.ActsFor(sender, victimView)) return std::nullopt;
    if (source.IsEmpty()) return std::string("a sourceless hit comes only from the one hit or the master");
    Net::NetworkView* view = Net::Network::Get().FindView(source.OwnerViewID);
    if (!view) {
        // The source is gone (a hero that died with its grenade in the air): its player's own word only.
        if (source.ActorID == sender) return std::nullopt;
        return "the source of actor " + std::to_string(source.ActorID) + " is not the sender's";
    }
    if (!client.ActsFor(sender, source.OwnerViewID))
        return "the sender does not speak for the source view " + std::to_string(source.OwnerViewID);
    const auto* identity = view->GetComponent<HeroGlobalDataComponent>();
    // A copy not yet told who it is (its first frame still to come) has nothing to compare with.
    if (identity && !identity->Data().IsEmpty() &&
        (identity->Data().ActorID != source.ActorID || identity->Data().PlayerID != source.PlayerID))
        return std::string("the source is not as this client knows it");
    return std::nullopt;
}

std::optional<std::string> DamageSource::AmountRefusal(float amount, const HeroGlobalData& source,
                                                       std::int32_t sender, std::int32_t victimView) {
    Net::NetworkClient& client = Net::Network::Client();
    if (client.IsMasterOrActsFor(sender, victimView)) return std::nullopt;
    std::optional<float> largest;
    Net::NetworkView* view = source.IsEmpty() ? nullptr : Net::Network::Get().FindView(source.OwnerViewID);
    if (const auto* reach = view ? view->GetComponent<HitReach>() : nullptr) {
        largest = reach->LargestHit();
    } else {
        for (auto* hero : Engine::GameObject::FindObjectsOfType<DamageHandler>())
            if (const auto* other = hero->GetComponent<HitReach>())
                if (const auto hit = other->LargestHit()) largest = std::max(largest.value_or(0.0f), *hit);
    }
    // Nothing here knows what the source can do: nothing to hold it to.
    if (!largest) return std::nullopt;
    // Room for the rounding of the sender's own arithmetic.
    if (amount <= *largest * 1.001f + 0.01f) return std::nullopt;
    return "a hit of " + std::to_string(amount) + " is more than its source deals (" +
           std::to_string(*largest) + ")";
}

}  // namespace Quornix::Heroes
