#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "heroes/BodyFixedPoints.h"
#include "heroes/PlayerDamageHandler.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Engine {
class Material;
}

namespace Quornix::Heroes {

class AbstractAnimationController;
class WeaponSystem;

// Picks and swaps the hero's skin (a pooled template under the character container) and its look by
// health level. Skin layout: child 0 full, 1 middle, 2 small look, 3 skeleton.
class SkinController : public Engine::Component {
public:
    static bool IsKnownSkin(const std::string& templateName);
    // Skin calls count only from the hero's owner (the master for room objects).
    static constexpr Net::RpcDecl ReplaceSkinCall{
        "ReplaceSkinRPC", Net::RpcSender::ViewOwnerOrMaster,
        Net::RpcArg<std::string>{}.Known(&IsKnownSkin, "unknown skin template")};
    static constexpr Net::RpcDecl ReturnDefaultSkinCall{"ReturnDefaultSkinRPC",
                                                        Net::RpcSender::ViewOwnerOrMaster};
    static constexpr Net::RpcDecl SkeletonCall{"SetSceletonRPC", Net::RpcSender::ViewOwnerOrMaster,
                                               Net::RpcArg<bool>{}};

    // The transform skins are placed under; the hero itself when none is set on the template.
    Engine::Ref<Engine::Transform> characterContainer;

    BodyFixedPoints* FixedBodyPoints() const { return fixedBodyPoints.Get(); }
    AbstractAnimationController* AnimationController() const { return animationController.Get(); }
    int SkinID() const { return skinId; }
    int SkinLevel() const { return skinLevel; }
    Engine::GameObject* DefaultSkin() const { return defaultSkin.Get(); }
    Engine::GameObject* ShownSkin() const {
        return replacementShown ? replacementSkin.Get() : defaultSkin.Get();
    }
    int LookCache() const { return lookCache; }

    void SetSkinByHealthLevel(HealthLevel level);
    void ReplaceSkin(const std::string& templateName);
    void ReplaceSkinSync(const std::string& templateName);
    void ReturnDefaultSkin();
    void ReturnDefaultSkinSync();
    void SetSceleton(bool value);
    std::vector<std::shared_ptr<Engine::Material>> GetMaterials() const;
    void SetHeadSize(HeadSize size);
    // The weapon system's weapon change: the driver learns the new weapon.
    void OnWeaponChanged(int weaponId);
    // The grave is placed: the shown skin goes back to the pool.
    void ReturnSkinAtDeath();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsFrameCalls() const override { return false; }

private:
    Engine::GameObject* PlaceSkin(const std::string& path);
    void Bind(Engine::GameObject* skin);

    Engine::Ref<BodyFixedPoints> fixedBodyPoints;
    Engine::Ref<AbstractAnimationController> animationController;
    int skinId = 0;
    int skinLevel = 0;
    int weaponId = 0;
    Engine::Ref<Net::NetworkView> networkView;
    Engine::Ref<Engine::GameObject> defaultSkin;
    Engine::Ref<Engine::GameObject> replacementSkin;
    bool replacementShown = false;
    int lookCache = -1;
    Engine::Ref<WeaponSystem> weaponSystem;
    int weaponSubscription = 0;
};

}  // namespace Quornix::Heroes
