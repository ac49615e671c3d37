#include "battle/props/LevelPropTypes.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "battle/InteractiveObjectRuler.h"
#include "battle/props/BittableExplosionModule.h"
#include "battle/props/DeathFromWater.h"
#include "heroes/weapons/Interim.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/JsonFields.h"
#include "platform/engine/core/Resources.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Battle {

namespace {
using json = nlohmann::json;
using Engine::JsonFields::Read;
}  // namespace

void LevelPropTypes::Register(Engine::Resources& r) {
    r.RegisterComponentType("ObjectDamageHandler",
                            [](Engine::GameObject& g, const json&) -> Engine::Component* {
                                return g.AddComponent<Heroes::ObjectDamageHandler>();
                            });
    r.RegisterComponentType("InteractiveObjectRuler",
                            [](Engine::GameObject& g, const json& j) -> Engine::Component* {
                                auto* ruler = g.AddComponent<InteractiveObjectRuler>();
                                Read(j, "justSway", ruler->justSway);
                                Read(j, "destroying", ruler->destroying);
                                Read(j, "firstState", ruler->firstStateName);
                                Read(j, "secondState", ruler->secondStateName);
                                for (const json& item : j.value("timedItems", json::array())) {
                                    InteractiveObjectRuler::TimedItem timed;
                                    Read(item, "DelaySeconds", timed.DelaySeconds);
                                    Read(item, "SwitchOn", timed.switchOnNames);
                                    Read(item, "SwitchOff", timed.switchOffNames);
                                    ruler->timedItems.push_back(std::move(timed));
                                }
                                return ruler;
                            });
    r.RegisterComponentType("DeathFromWater", [](Engine::GameObject& g, const json&) -> Engine::Component* {
        return g.AddComponent<DeathFromWater>();
    });
    r.RegisterComponentType(
        "BittableExplosionModule", [](Engine::GameObject& g, const json& j) -> Engine::Component* {
            auto* module = g.AddComponent<BittableExplosionModule>();
            int curse = 0;
            Read(j, "curseOnExplosion", curse);
            if (curse != 0 && curse != 1)
                throw std::runtime_error("unknown curseOnExplosion " + std::to_string(curse));
            module->curseOnExplosion = static_cast<BittableExplosionModule::ExplosionType>(curse);
            Read(j, "DamageRadius", module->DamageRadius);
            Read(j, "WeaponID", module->WeaponID);
            // The barrel's own ruler, above the blast in the prop.
            module->LocalDispatcher.Reset(g.GetComponentInParent<InteractiveObjectRuler>());
            return module;
        });
}

std::int32_t LevelPropTypes::NumberPropViews(std::int32_t first) {
    for (auto* prop : Engine::GameObject::FindObjectsOfType<Heroes::ObjectDamageHandler>(true))
        if (auto* view = prop->GetComponent<Net::NetworkView>(); view && view->ViewId() == 0)
            view->SetViewId(first++);
    return first;
}

}  // namespace Quornix::Battle
