// The cost of drawing between physics steps: recording every object's position at the end of
// a frame, and the blended position drawing asks for each of them, for 100 to 10 000 objects.
// Compare with BM_WorldFrame of the same count (frame_bench.cpp), which includes the record.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/draw_blend.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {
namespace {

void BM_DrawBlendRecordAndPositions(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    ClassRegistry classes;
    register_engine_classes(classes);
    World world(classes, Platform{});
    for (int i = 0; i < count; ++i)
        world.create_object("body").add<SpriteRenderer>().object().transform.set_position({static_cast<float>(i), 0, 0});
    DrawBlend& blend = draw_blend(world);
    std::uint64_t frame = 1;
    for (auto _ : state) {
        for (const auto& object : world.objects())
            object->transform.set_position(object->transform.position() + Vec3{0, 0.14f, 0});
        blend.record(frame++, 1);
        float sum = 0;
        for (const auto& object : world.objects()) sum += blend.position(*object, 0.5f).y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DrawBlendRecordAndPositions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
