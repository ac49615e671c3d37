#include "heroes/DamageSource.h"

#include <algorithm>

#include "heroes/DamageHandler.h"
#include "heroes/HeroGlobalDataComponent.h"
#include "heroes/HeroSeams.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/ComponentIndex.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Heroes {

namespace {
// The largest hit of any hero here (active, in a loaded scene) whose equipment is known, or none. Walks
// the damage handlers by type in place: this runs for every hit a peer claims.
std::optional<float> LargestHitOfAnyHero() {
    auto& app = Engine::Application::Require();
    const Engine::Scene* active = &app.Scenes().ActiveScene();
    const Engine::Scene* kept = &app.Scenes().KeptScene();
    std::optional<float> largest;
    app.Components().ForEach<DamageHandler>([&](Engine::Component* handler) {
        const Engine::GameObject* hero = handler->gameObject();
        if (!hero || hero->IsDestroying() || !hero->ActiveInHierarchy()) return;
        if (hero->GetScene() != active && hero->GetScene() != kept) return;
        if (const auto* reach = hero->GetComponent<HitReach>())
            if (const auto hit = reach->LargestHit()) largest = std::max(largest.value_or(0.0f), *hit);
    });
    return largest;
}
}  // namespace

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
        largest = LargestHitOfAnyHero();
    }
    // Nothing here knows what the source can do: nothing to hold it to.
    if (!largest) return std::nullopt;
    // Room for the rounding of the sender's own arithmetic.
    if (amount <= *largest * 1.001f + 0.01f) return std::nullopt;
    return "a hit of " + std::to_string(amount) + " is more than its source deals (" +
           std::to_string(*largest) + ")";
}

}  // namespace Quornix::Heroes
