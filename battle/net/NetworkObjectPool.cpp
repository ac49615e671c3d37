/*
 * Each client keeps its own list of parked objects, and only removal is sent over the network. The
 * master fills its list in Start; GetPooledObject then takes the front entry locally and sends its
 * view id, and the other clients run the same RemoveFromPool on their lists. ReturnToPool sends
 * nothing, so it changes only the client it is called on.
 */
#include "battle/net/NetworkObjectPool.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

void NetworkObjectPool::Awake() {
    if (!_networkView) _networkView.Reset(GetComponent<Net::NetworkView>());
    if (auto* view = _networkView.Get())
        view->On(this, RemoveFromPoolCall, [this](std::int32_t viewId) { RemoveFromPool(viewId); });
}

void NetworkObjectPool::Start() {
    _pool.clear();
    // Init runs from here only, so a client that becomes master later makes no second stock.
    if (Net::Network::Client().IsMasterClient()) Init();
}

Engine::GameObject* NetworkObjectPool::Create(const Engine::Vector3& position) {
    Engine::GameObject* object =
        Net::Network::Get().InstantiateSceneObject(_name, position, Engine::Quaternion(1, 0, 0, 0));
    if (!object) Engine::Log::Error("[Pool] " + _name + " could not be made");
    return object;
}

void NetworkObjectPool::Init() {
    for (int i = 0; i < _startNumber; ++i) {
        Engine::GameObject* object = Create({0, -50, 0});
        // One failure ends the filling: if the third object cannot be made, the loop has added
        // two.
        if (!object) break;
        for (auto* pooled : object->GetComponents<PooledNetworkObject>()) pooled->RPC_FirstInit();
        _pool.emplace_back(object->GetComponent<Net::NetworkView>());
    }
    UpdateLength();
}

// Only the front is cleared: [dead, A, dead, B] becomes [A, dead, B], and the inner dead entry
// still counts in poolLength until it reaches the front.
void NetworkObjectPool::DropDestroyedFront() {
    while (!_pool.empty() && !_pool.front()) _pool.pop_front();
}

Engine::GameObject* NetworkObjectPool::GetPooledObject() {
    // An object destroyed while parked is never handed out.
    DropDestroyedFront();
    if (_pool.empty()) {
        UpdateLength();
        // The new object is not listed here; it joins the pool when it is first returned. The
        // result is null when creation fails.
        return Create({0, 0, 0});
    }
    // The pointer is taken before the removal, which erases the list entry but leaves the object
    // alive for the return below.
    Net::NetworkView* first = _pool.front().Get();
    const std::int32_t viewId = first->ViewId();
    RemoveFromPool(viewId);
    RPC_RemoveFromPool(viewId);
    UpdateLength();
    return first->gameObject();
}

void NetworkObjectPool::RemoveFromPool(std::int32_t viewId) {
    DropDestroyedFront();
    for (auto it = _pool.begin(); it != _pool.end(); ++it) {
        Net::NetworkView* view = it->Get();
        if (!view || view->ViewId() != viewId) continue;
        view->gameObject()->SetActive(true);
        // Erasing invalidates the iterator, so the loop has to end here.
        _pool.erase(it);
        break;
    }
    UpdateLength();
}

void NetworkObjectPool::RPC_RemoveFromPool(std::int32_t viewId) {
    if (auto* view = _networkView.Get()) view->Send(RemoveFromPoolCall, Net::RpcTarget::Others, viewId);
}

void NetworkObjectPool::ReturnToPool(Net::NetworkView* view) {
    if (!view) return;
    view->transform()->SetPosition(poolPlace);
    _pool.emplace_back(view);
    view->gameObject()->SetActive(false);
    UpdateLength();
}

std::vector<Net::NetworkView*> NetworkObjectPool::Members() const {
    std::vector<Net::NetworkView*> members;
    // The scene is searched instead of _pool because objects in use are no longer in that list.
    for (Net::NetworkView* view : Engine::GameObject::FindObjectsOfType<Net::NetworkView>(true))
        if (view->PrefabName() == _name) members.push_back(view);
    return members;
}

}  // namespace Quornix::Battle
