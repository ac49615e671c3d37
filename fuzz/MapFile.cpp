// libFuzzer entry for the battle map files: the bytes are one map's JSON, registered as a scene and
// loaded (geometry, points, splines, zones, props and the nav mesh built from them) in a fresh
// application. Corpus: tests/fixtures/fuzz/MapFile/.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/QuietLog.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/navigation/MapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto map = nlohmann::json::parse(data, data + size, nullptr, false);
    if (map.is_discarded()) return 0;
    Quornix::Engine::Application app;
    Quornix::Fuzz::Quiet(app);
    if (!Quornix::Engine::MapLoader::RegisterMap(app, map)) return 0;
    app.Scenes().LoadScene(map["name"].get<std::string>());
    return 0;
}
