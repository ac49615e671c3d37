#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/net/RpcDecl.h"

namespace Quornix::Engine {
class Animator;
}
namespace Quornix::Net {
class NetworkView;
}

namespace Quornix::AI {

// A creature's animation flags, set on every client through paired calls: each RPC_X sends "X" to all,
// and X sets the flags. Only the master sends them; the hit flag is set locally by the body.
class MobAnimatorSync : public Engine::Component {
public:
    static constexpr Net::RpcDecl SetDefaultStateCall{"SetDefaultState", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartMeleeAttackCall{"StartMeleeAttack", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndMeleeAttackCall{"EndMeleeAttack", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartRangeAttackCall{"StartRangeAttack", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndRangeAttackCall{"EndRangeAttack", Net::RpcSender::Master};
    // Told apart from the health's "Death" by its empty argument list.
    static constexpr Net::RpcDecl DeathCall{"Death", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartMoveCall{"StartMove", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndMoveCall{"EndMove", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndFlyCall{"EndFly", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StopAttackCall{"StopAttack", Net::RpcSender::Anyone};
    static constexpr Net::RpcDecl StartGetDamageCall{"StartGetDamage", Net::RpcSender::Anyone};
    static constexpr Net::RpcDecl StopGetDamageCall{"StopGetDamage", Net::RpcSender::Anyone};
    static constexpr Net::RpcDecl StartFearCall{"StartFear", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndFearCall{"EndFear", Net::RpcSender::Master};

    Engine::Ref<Net::NetworkView> networkView;
    Engine::Ref<Engine::Animator> animator;

    virtual void RPC_SetDefaultState();
    virtual void SetDefaultState();
    virtual void RPC_StartMeleeAttack();
    virtual void StartMeleeAttack();
    virtual void RPC_EndMeleeAttack();
    virtual void EndMeleeAttack();
    virtual void RPC_StartRangeAttack();
    virtual void StartRangeAttack();
    virtual void RPC_EndRangeAttack();
    virtual void EndRangeAttack();
    virtual void RPC_Death();
    virtual void Death();
    virtual void RPC_StartMove();
    virtual void StartMove();
    virtual void RPC_EndMove();
    virtual void EndMove();
    virtual void RPC_EndFly();
    virtual void EndFly();
    virtual void RPC_StopAttack();
    virtual void StopAttack();
    virtual void RPC_StartGetDamage();
    virtual void RPC_StopGetDamage();
    virtual void StartFear();
    virtual void EndFear();
    void StartGetDamage();
    void StopGetDamage();
    void RPC_StartFear();
    void RPC_EndFear();

    // The flag as the animator holds it; false without an animator.
    bool Flag(const char* name) const;

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }
    void Set(const char* name, bool value);
    template <class D>
    void Send(const D& decl);
};

}  // namespace Quornix::AI
