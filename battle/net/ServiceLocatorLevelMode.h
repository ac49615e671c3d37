#pragma once
#include <map>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"

namespace Quornix::AudioSystem {
class AudioController;
}
namespace Quornix::Heroes {
class InputController;
}

namespace Quornix::Battle {

class LevelController;
class LevelModeControllerAbstract;
class SplineManager;
class UIRootGame;

// Maps a kind of battle service to the component of the battle scene that provides it, as the scene
// lists them. The battle components find each other through their static instances; this is the typed
// lookup for code that would rather not.
class ServiceLocatorLevelMode : public Engine::Component {
public:
    enum class ServiceTypeEnum {
        InputController = 0,
        AudioController = 1,
        LevelController = 2,
        MapManager = 3,
        LevelModeControllerAbstract = 4,
        SplineManager = 5,
    };
    struct ServicePairItem {
        ServiceTypeEnum ServiceType = ServiceTypeEnum::InputController;
        Engine::Ref<Engine::Component> ServiceComponent;
    };

    // A setting of the scene; read when the component is created, the first pair of a kind winning.
    std::vector<ServicePairItem> _servicePairs;

    Heroes::InputController* GetInputController() const;
    AudioSystem::AudioController* GetAudioController() const;
    LevelController* GetLevelController() const;
    UIRootGame* GetMapManager() const;
    LevelModeControllerAbstract* GetLevelModeController() const;
    SplineManager* GetSplineManager() const;

    // True and the component when the kind is registered and its component is a T; false and none else.
    template <class T>
    bool GetService(ServiceTypeEnum kind, T*& service) const {
        return GetService(static_cast<int>(kind), service);
    }
    template <class T>
    bool GetService(int kind, T*& service) const {
        service = nullptr;
        auto it = _services.find(kind);
        if (it == _services.end()) return false;
        service = dynamic_cast<T*>(it->second.Get());
        return service != nullptr;
    }

protected:
    void Awake() override;
    bool WantsFrameCalls() const override { return false; }

private:
    template <class T>
    T* Find(ServiceTypeEnum kind) const {
        T* service = nullptr;
        GetService(kind, service);
        return service;
    }

    std::map<int, Engine::Ref<Engine::Component>> _services;
};

}  // namespace Quornix::Battle
