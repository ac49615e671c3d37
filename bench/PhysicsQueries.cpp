/*
 * Times physics queries, navigation mesh building and path finding against the loaded TestMap
 * scene. The physics benchmarks hand a query to Sweep, which loads a fresh map, makes its
 * application current through a scope, sets transform auto-sync and moves the query across the
 * map. The navigation benchmarks set up the map and scope themselves and repeat the same work in
 * each iteration.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "bench/BenchSupport.h"
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/navigation/MapLoader.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"

using namespace Quornix::Engine;

namespace {

struct TestMap {
    Application app;
    TestMap() {
        Quornix::Bench::LogCounter().Quiet(app);
        MapLoader::RegisterMaps(app);
        app.Scenes().LoadScene("TestMap");
    }
};

// Runs `query(x)` with x sweeping the map from west to east, one query per iteration.
template <class Query>
void Sweep(benchmark::State& state, bool autoSync, Query query) {
    // The map must outlive the scope that refers to its application; declared first, it is
    // destroyed last.
    TestMap map;
    Application::Scope scope(map.app);
    Physics::SetAutoSyncTransforms(autoSync);
    float x = -15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(x));
        // The wrap is tested before the step, so x runs from -15 to about 15.34 and then restarts:
        // 83 positions per sweep.
        x = x > 15 ? -15 : x + 0.37f;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Raycast(benchmark::State& state) {
    const LayerMask mask = LayerMask::GetMask({"Terrain", "VecticalObject", "Bittable", "Player"});
    RaycastHit hit;
    Sweep(state, true, [&](float x) { return Physics::Raycast({x, 1, -15}, {0.1f, 0, 1}, hit, 100, mask); });
}
BENCHMARK(BM_Raycast);

// No layer mask is passed here, so this differs from BM_Raycast in more than auto-sync.
void BM_RaycastNoAutoSync(benchmark::State& state) {
    RaycastHit hit;
    Sweep(state, false, [&](float x) { return Physics::Raycast({x, 1, -15}, {0.1f, 0, 1}, hit, 100); });
}
BENCHMARK(BM_RaycastNoAutoSync);

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    // One buffer serves every iteration, so the caller's storage costs nothing inside the loop.
    std::array<Collider*, 10> buffer{};
    Sweep(state, true, [&](float x) { return Physics::OverlapSphereNonAlloc({x, 0.5f, 0}, 3, buffer); });
}
BENCHMARK(BM_OverlapSphereNonAlloc);

void BM_OverlapBox(benchmark::State& state) {
    Sweep(state, true, [](float x) {
        return Physics::OverlapBox({x, 0.5f, 0}, {2, 1, 2}, Quat::Euler(0, 30, 0)).size();
    });
}
BENCHMARK(BM_OverlapBox);

void BM_NavMeshBuildTestMap(benchmark::State& state) {
    TestMap map;
    Application::Scope scope(map.app);
    // Sources are collected once, which leaves only the build in the timing.
    auto sources = NavMesh::CollectSources();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(sources));
}
BENCHMARK(BM_NavMeshBuildTestMap)->Unit(benchmark::kMillisecond);

void BM_CalculatePath(benchmark::State& state) {
    TestMap map;
    Application::Scope scope(map.app);
    NavMeshPath path;
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMesh::CalculatePath({0, 0, -8}, {0, 0, 8}, NavMesh::AllAreas, path));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalculatePath);

}  // namespace
