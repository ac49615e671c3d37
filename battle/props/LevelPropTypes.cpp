/*
 * Teaches the resource loader to build prop components from map data, and gives the props' network
 * views their ids. Register binds each type name to a factory that adds the component and fills
 * its fields from JSON; parts are kept as names, which the components turn into objects later. An
 * unknown curse or a random prop without a template name is refused by throwing. NumberPropViews
 * is a separate step that works on a scene already built, so it has to run after the props exist.
 */
#include "battle/props/LevelPropTypes.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "battle/InteractiveObjectRuler.h"
#include "battle/props/BittableExplosionModule.h"
#include "battle/props/DeathFromWater.h"
#include "battle/props/GraveController.h"
#include "battle/props/TrachContainerController.h"
#include "foundation/props/RandomObject.h"
#include "foundation/props/RandomObjectsController.h"
#include "foundation/visuals/RandomRotation.h"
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
                                // A missing timedItems key yields an empty array, so props without
                                // timed parts can leave it out. The item itself must be a JSON
                                // object, because value() throws on any other kind.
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
            // Read as a plain integer and checked before the cast, since any other number would
            // become an ExplosionType with no enumerator. The blast tests for Poison alone, so a
            // stray 2 would quietly burn as fire.
            int curse = 0;
            Read(j, "curseOnExplosion", curse);
            if (curse != 0 && curse != 1)
                throw std::runtime_error("unknown curseOnExplosion " + std::to_string(curse));
            module->curseOnExplosion = static_cast<BittableExplosionModule::ExplosionType>(curse);
            Read(j, "DamageRadius", module->DamageRadius);
            // The ruler looked up next must already exist when this factory runs. With none found
            // the reference stays empty, and the blast logs an error and does nothing.
            Read(j, "WeaponID", module->WeaponID);
            // The barrel's own ruler, above the blast in the prop.
            module->LocalDispatcher.Reset(g.GetComponentInParent<InteractiveObjectRuler>());
            return module;
        });
    r.RegisterComponentType("GraveController",
                            [](Engine::GameObject& g, const json& j) -> Engine::Component* {
                                auto* grave = g.AddComponent<GraveController>();
                                // GraveController::Awake matches these names to children and
                                // builds the fall from the two fields below, so all four must be
                                // filled before the grave wakes. A fallDuration of 0 makes a grave
                                // that does not fall.
                                Read(j, "grave", grave->graveName);
                                Read(j, "brokenEffect", grave->brokenEffectName);
                                Read(j, "fallFrom", grave->fallFrom);
                                Read(j, "fallDuration", grave->fallDuration);
                                return grave;
                            });
    r.RegisterComponentType("TrachContainerController",
                            [](Engine::GameObject& g, const json& j) -> Engine::Component* {
                                auto* follower = g.AddComponent<TrachContainerController>();
                                // The followed object is searched for by name across the scene,
                                // the container among this object's own descendants; both searches
                                // wait for the follower's Start.
                                Read(j, "follow", follower->followName);
                                Read(j, "container", follower->containerName);
                                return follower;
                            });
    r.RegisterComponentType("RandomObjectsController",
                            [](Engine::GameObject& g, const json&) -> Engine::Component* {
                                return g.AddComponent<Foundation::RandomObjectsController>();
                            });
    r.RegisterComponentType("RandomRotation", [](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* turn = g.AddComponent<Foundation::RandomRotation>();
        Read(j, "angle", turn->angle);
        return turn;
    });
    r.RegisterComponentType("RandomObject", [](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* place = g.AddComponent<Foundation::RandomObject>();
        for (const json& entry : j.value("objectGradation", json::array())) {
            Foundation::RandomObjectSettings settings;
            Read(entry, "templateName", settings.templateName);
            Read(entry, "probability", settings.probability);
            // An entry without a name could not be built, so the error comes up here, while the
            // data is read, and not at some later random pick.
            if (settings.templateName.empty()) throw std::runtime_error("a random prop without a template");
            place->objectGradation.push_back(std::move(settings));
        }
        Read(j, "rotate", place->rotate);
        return place;
    });
}

// The clients agree on the ids only if each runs this on the same scene with the same first
// number. From 100, with three props of which the second already has an id, the others take 100
// and 101 and the call returns 102. Views that have an id keep it, so a second run changes nothing
// and returns its own first.
std::int32_t LevelPropTypes::NumberPropViews(std::int32_t first) {
    for (auto* prop : Engine::GameObject::FindObjectsOfType<Heroes::ObjectDamageHandler>(true))
        if (auto* view = prop->GetComponent<Net::NetworkView>(); view && view->ViewId() == 0)
            view->SetViewId(first++);
    return first;
}

}  // namespace Quornix::Battle
