/*
 * Registers the escort components by name, each with a factory that adds the component to an
 * object and fills its fields from the template's JSON.
 */
#include "battle/escort/EscortTemplateTypes.h"

#include <nlohmann/json.hpp>

#include "battle/escort/CatapultPlayerThrow.h"
#include "battle/escort/CatapultaActivateLogic.h"
#include "battle/escort/CatapultaController.h"
#include "battle/escort/SavePoint.h"
#include "battle/escort/SavePointController.h"
#include "battle/escort/WoodGateControl.h"
#include "battle/props/LevelPropTypes.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/JsonFields.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Battle::Escort {

namespace {
using json = nlohmann::json;
using Engine::JsonFields::Read;

// T has to be spelled out at each call, because a lambda cannot be deduced against the function
// pointer parameter. The fill lambdas must stay without captures to convert to that pointer.
template <class T>
void Type(Engine::Resources& r, const char* name, void (*fill)(T&, const json&)) {
    // The factory keeps its own copy of fill, so it can still run after Register has returned.
    r.RegisterComponentType(name, [fill](Engine::GameObject& g, const json& j) -> Engine::Component* {
        auto* c = g.AddComponent<T>();
        fill(*c, j);
        return c;
    });
}
}  // namespace

void EscortTemplateTypes::Register(Engine::Resources& r) {
    LevelPropTypes::Register(r);
    // An empty fill reads nothing from the JSON, so the component keeps its default values.
    Type<WoodGateControl>(r, "WoodGateControl", [](WoodGateControl&, const json&) {});
    Type<CatapultaController>(r, "CatapultaController", [](CatapultaController&, const json&) {});
    Type<CatapultaActivateLogic>(r, "CatapultaActivateLogic", [](CatapultaActivateLogic& c, const json& j) {
        Read(j, "MinTime", c.MinTime);
        Read(j, "MaxTime", c.MaxTime);
        Read(j, "tagForActivate", c.tagForActivate);
    });
    Type<CatapultPlayerThrow>(r, "CatapultPlayerThrow", [](CatapultPlayerThrow& c, const json& j) {
        // The JSON key differs from the field's name here, as does mapPoints below; renaming a
        // field must leave the key as the data has it.
        Read(j, "trajectory", c.trajectoryName);
        Read(j, "RadiusOfEnd", c.RadiusOfEnd);
    });
    Type<SavePoint>(r, "SavePoint", [](SavePoint& c, const json& j) { Read(j, "maxRadius", c.maxRadius); });
    Type<SavePointController>(r, "SavePointController", [](SavePointController& c, const json& j) {
        Read(j, "maxKrabDistance", c.maxKrabDistance);
        Read(j, "minKrabDistance", c.minKrabDistance);
        Read(j, "mapPoints", c.mapPointPrefix);
        Read(j, "mapPointRadius", c.mapPointRadius);
    });
}

}  // namespace Quornix::Battle::Escort
