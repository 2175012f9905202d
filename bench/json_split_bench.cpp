// What the scan that splits a scene file into its entries costs beside nlohmann's parsers on the
// same text: a SAX pass that does nothing with what it reads (the least any SAX-based split
// could cost) and the whole parse. A streamed load scans the whole file in its first frame,
// then parses an entry at a time over the frames after it. The texts: the longest scene files,
// and level 9 with its entries twenty times over (as long as the long map of bench/levels.py).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_split.h"

namespace zv {
namespace {

std::string read_text(const std::string& name) {
    std::ifstream in(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level 9 with the entries of its object list repeated `times`.
std::string repeated_level(int times) {
    std::string text = read_text("level_9.json");
    std::optional<SplitList> split = split_top_list(text, "objects");
    if (!split) std::abort();
    std::string entries;
    for (int i = 0; i < times; ++i)
        for (std::string_view entry : split->entries) (entries += entries.empty() ? "" : ",\n") += entry;
    std::size_t at = split->rest.find("[]");
    return split->rest.substr(0, at) + "[" + entries + "]" + split->rest.substr(at + 2);
}

const std::string& text_of(int which) {
    static const std::string texts[] = {read_text("menu.json"), read_text("level_9.json"), repeated_level(20)};
    return texts[which];
}

void label(benchmark::State& state, const std::string& text) {
    static const char* names[] = {"menu.json", "level_9.json", "level_9 x20"};
    state.SetLabel(names[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Every event accepted, nothing kept.
struct NullSax : nlohmann::json::json_sax_t {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void BM_SplitScan(benchmark::State& state) {
    const std::string& text = text_of(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(split_top_list(text, "objects"));
    label(state, text);
}
BENCHMARK(BM_SplitScan)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_NlohmannSaxNothingKept(benchmark::State& state) {
    const std::string& text = text_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NullSax sax;
        benchmark::DoNotOptimize(nlohmann::json::sax_parse(text, &sax));
    }
    label(state, text);
}
BENCHMARK(BM_NlohmannSaxNothingKept)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_NlohmannParseWhole(benchmark::State& state) {
    const std::string& text = text_of(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    label(state, text);
}
BENCHMARK(BM_NlohmannParseWhole)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
