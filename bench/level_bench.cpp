// What a long level costs: loading each flight scene, one frame of the longest level's world,
// and the land's tile layer finding the pictures of one view, for maps of growing length.
// Loading and the frame may grow with what a level holds (craft, depots, bridges), the land's
// drawing only with the view.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_app.h"
#include "engine/tile_layer.h"

namespace zv {
namespace {

GameApp& started_game() {
    static GameApp* game = [] {
        auto* app = new GameApp();  // lives until the benchmark program ends
        GameSetup setup;
        setup.headless = true;
        setup.data_dir = "/tmp/zorvatel_level_bench";
        if (std::string error = app->start(setup); !error.empty()) std::abort();
        return app;
    }();
    return *game;
}

void BM_LoadLevel(benchmark::State& state) {
    GameApp& game = started_game();
    std::string scene = std::to_string(state.range(0));
    for (auto _ : state)
        if (!game.enter(scene).empty()) state.SkipWithError("the scene does not load");
    state.counters["objects"] = static_cast<double>(game.world().objects().size());
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
    GameApp& game = started_game();
    if (!game.enter(std::to_string(state.range(0))).empty()) state.SkipWithError("the scene does not load");
    for (int i = 0; i < 10; ++i) game.world().step(1.0 / 60);  // first ticks
    for (auto _ : state) game.world().step(1.0 / 60);
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(9)->Unit(benchmark::kMicrosecond);

// A river of `rows` rows with banks and an island every few rows.
TileLayer river(int rows) {
    TileLayer layer;
    for (int y = 0; y < rows; ++y) layer.map.rows.push_back(y % 7 < 3 ? "##....#....##" : "##.........##");
    return layer;
}

void BM_VisibleTiles(benchmark::State& state) {
    TileLayer layer = river(static_cast<int>(state.range(0)));
    float middle = static_cast<float>(state.range(0)) / 2;
    std::size_t pictures = 0;
    for (auto _ : state) {
        auto tiles = visible_tiles(layer, {0, 0}, {-2.8f, middle - 5, 2.8f, middle + 5});
        pictures = tiles.size();
        benchmark::DoNotOptimize(tiles.data());
    }
    state.counters["pictures"] = static_cast<double>(pictures);
}
BENCHMARK(BM_VisibleTiles)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace zv
