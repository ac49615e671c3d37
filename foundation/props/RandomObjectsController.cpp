/*
 * Seeds the random source from the room and, on the master client, fills each place on the map
 * with a freshly drawn prop. Init collects the places among the direct children, then for each one
 * DeleteProps clears what hangs there and CreateProp draws by weight, creates the prop over the
 * network and hangs it under the place. Awake registers the one instance through which
 * LocalObjectPool::Start reaches Init.
 */
#include "foundation/props/RandomObjectsController.h"

#include <cmath>
#include <string>
#include <vector>

#include "foundation/props/RandomObject.h"
#include "foundation/util/SceneInstance.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Random.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Foundation {

namespace {
// A weight that cannot be summed (negative, infinite, not a number) counts as none.
float WeightOf(const RandomObjectSettings& entry) {
    return std::isfinite(entry.probability) && entry.probability > 0 ? entry.probability : 0.0f;
}
}  // namespace

RandomObjectsController* RandomObjectsController::Instance() {
    return GetInstance<RandomObjectsController>();
}

void RandomObjectsController::Awake() {
    // A second controller removes its own object and leaves the first one registered.
    if (RandomObjectsController* existing = Instance(); existing && existing != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    SetInstance(this);
}

void RandomObjectsController::OnDestroy() {
    ClearInstance(this);
}

void RandomObjectsController::Init() {
    Net::NetworkClient& client = Net::Network::Client();
    if (const Net::Room* room = client.CurrentRoom()) {
        if (auto seed = room->Get<std::int32_t>(kSeedProperty))
            Engine::Application::Require().GetRandom().Seed(static_cast<std::uint64_t>(*seed));
        else
            Engine::Log::Warning(std::string("[Props] The room has no seed \"") + kSeedProperty + "\"");
    }
    // Clients that are not the master stop here, with the source already seeded; their props
    // arrive over the network.
    if (!client.IsMasterClient()) return;
    std::vector<RandomObject*> places;
    for (int i = 0; i < transform()->ChildCount(); ++i)
        if (auto* place = transform()->GetChild(i)->gameObject()->GetComponent<RandomObject>())
            places.push_back(place);
    for (RandomObject* place : places) {
        DeleteProps(*place);
        CreateProp(*place);
    }
}

void RandomObjectsController::DeleteProps(RandomObject& place) {
    // Collected first, since destroying a prop may change the child list that is being indexed.
    std::vector<Engine::GameObject*> props;
    for (int i = 0; i < place.transform()->ChildCount(); ++i)
        props.push_back(place.transform()->GetChild(i)->gameObject());
    for (Engine::GameObject* prop : props) {
        // A room object goes on every client, or the others would keep the old prop beside the new one.
        auto* view = prop->GetComponent<Net::NetworkView>();
        // The local Destroy is the fallback for a prop without a view, one that is not a room
        // object, or one the network did not destroy.
        if (!(view && view->IsRoomObject() && Net::Network::Get().Destroy(view)))
            Engine::Object::Destroy(prop);
    }
}

void RandomObjectsController::CreateProp(RandomObject& place) {
    const std::vector<RandomObjectSettings>& entries = place.objectGradation;
    if (entries.empty()) return;
    float total = 0;
    for (const RandomObjectSettings& entry : entries) total += WeightOf(entry);
    const float r = Engine::Random::RangeFloat(0, total);
    // The running sum repeats the total's additions, so it reaches r by the last entry at the latest.
    const RandomObjectSettings* chosen = &entries.back();
    // Weights 1, 0, 3 give running sums 1, 1, 4: r = 0.5 picks the first entry and r = 2.5 the
    // third. When no entry has a usable weight, r is 0 and the first entry is taken.
    float sum = 0;
    for (const RandomObjectSettings& entry : entries) {
        sum += WeightOf(entry);
        if (sum >= r) {
            chosen = &entry;
            break;
        }
    }
    Engine::Transform* at = place.transform();
    // TurnData makes its own draw after the weight draw above; swapping the two would change which
    // props a given seed yields.
    Engine::GameObject* prop = Net::Network::Get().InstantiateSceneObject(
        chosen->templateName, at->Position(), at->Rotation(), 0, place.TurnData());
    // The old prop is already gone, so the place stays empty; the other places are still filled.
    if (!prop) {
        Engine::Log::Error("[Props] Could not create the prop " + chosen->templateName);
        return;
    }
    // DeleteProps finds a prop only as a child of its place, so without this the next Init would
    // leave the old one standing.
    prop->transform()->SetParent(at, false);
    prop->transform()->SetLocalPosition(Engine::Vec::Zero());
    prop->transform()->SetLocalRotation(Engine::Quat::Identity());
}

}  // namespace Quornix::Foundation
