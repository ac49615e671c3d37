#pragma once
#include "ai/mobs/MobAnimatorSync.h"

namespace Quornix::AI {

// The boss's animation flags on top of a creature's: the charge ("isShoulderAttack") and the pause after
// a charge or a blow ("isRelax"). The charge flag is cleared locally by the charge's end call.
class BossAnimatorSync : public MobAnimatorSync {
public:
    static constexpr Net::RpcDecl StartShoulderAttackCall{"StartShoulderAttack", Net::RpcSender::Master};
    static constexpr Net::RpcDecl StartRelaxCall{"StartRelax", Net::RpcSender::Master};
    static constexpr Net::RpcDecl EndRelaxCall{"EndRelax", Net::RpcSender::Master};

    // A creature's default flags, and no charge; the pause is left as it is.
    void SetDefaultState() override;
    virtual void StartShoulderAttack();
    virtual void EndShoulderAttack();
    virtual void StartRelax();
    virtual void EndRelax();

    void RPC_StartShoulderAttack();
    void RPC_StartRelax();
    void RPC_EndRelax();

protected:
    void Awake() override;

private:
    void SendFromMaster(const Net::RpcDecl<>& decl);
};

}  // namespace Quornix::AI
