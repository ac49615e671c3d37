// libFuzzer entry for the object template files: the bytes are one template's JSON, registered and
// instantiated twice (a template must build the same object each time) in a fresh application with the
// engine's component types. Corpus: tests/fixtures/fuzz/TemplateFile/.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "fuzz/QuietLog.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/navigation/MapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto description = nlohmann::json::parse(data, data + size, nullptr, false);
    if (description.is_discarded()) return 0;
    Quornix::Engine::Application app;
    Quornix::Fuzz::Quiet(app);
    auto& resources = app.GetResources();
    Quornix::Engine::MapLoader::RegisterComponentTypes(resources);
    if (!resources.RegisterTemplateFromJson("Fuzz/Template", description)) return 0;
    resources.Instantiate("Fuzz/Template");
    resources.Instantiate("Fuzz/Template");
    return 0;
}
