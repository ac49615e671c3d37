#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::Battle {

// What a pooled object does when the master has just made it: the mob relation runs its first
// initialisation on the other clients.
class PooledNetworkObject {
public:
    virtual ~PooledNetworkObject() = default;
    virtual void RPC_FirstInit() = 0;
};

// A stock of networked room objects of one template, reused first in, first out instead of being made
// and destroyed over the network each time. The master makes the stock at the first frame; taking an
// object activates it on every client, returning it parks it out of sight.
class NetworkObjectPool : public Engine::Component {
public:
    // The master takes objects from its stock and tells the others.
    static constexpr Net::RpcDecl RemoveFromPoolCall{"RemoveFromPool", Net::RpcSender::Master,
                                                     Net::RpcArg<std::int32_t>{}.Positive()};
    static constexpr int DefaultStartNumber = 50;

    // Settings of the pool's object: the view it calls on (its own when unset), the template, the stock.
    Engine::Ref<Net::NetworkView> _networkView;
    std::string _name;
    int _startNumber = DefaultStartNumber;
    int poolLength = 0;
    Engine::Vector3 poolPlace{0, 100, 0};

    // An object to use: the first of the pool, or a new one at the origin when the pool is empty.
    Engine::GameObject* GetPooledObject();
    // Parks the object and puts it at the end of the pool.
    void ReturnToPool(Net::NetworkView* view);
    // Activates the pooled object with that view id and takes it out; nothing when it is not pooled here.
    void RemoveFromPool(std::int32_t viewId);
    void RPC_RemoveFromPool(std::int32_t viewId);
    // Every object of this pool's template on this client, parked or out.
    std::vector<Net::NetworkView*> Members() const;

protected:
    void Awake() override;
    void Start() override;
    bool WantsFrameCalls() const override { return true; }

private:
    void Init();
    void DropDestroyedFront();
    Engine::GameObject* Create(const Engine::Vector3& position);
    void UpdateLength() { poolLength = static_cast<int>(_pool.size()); }

    std::deque<Engine::Ref<Net::NetworkView>> _pool;
};

}  // namespace Quornix::Battle
