// Feeds arbitrary bytes to the reader of a run's record. It must never crash or read out of
// bounds; whatever it accepts must survive being written and read again unchanged, and every
// frame of input it accepts must apply to the game's input.
//
// With ZORVATEL_FUZZ_SEED_DIR set, start-up first writes a valid record into that folder, so
// that scripts/fuzz.sh can start from a corpus that matches the current writer.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "run/run_record.h"

namespace {

void write_seed(const std::string& folder) {
    zv::RunRecord record;
    record.build = "0.1 scenes 0123456789abcdef";
    record.cash = 5;
    record.prefs = {{"mode", 1}};
    record.fields = {{"moveupautomatic.speed", "3.5"}, {"time.step_backlog", "0.0033333333333333335"}};
    record.input = {{{0, 0}, {"dev=3", "at=360,600", "ptr=1", "fid=1", "tc=1"}},
                    {{1, 0}, {"ptr=0", "fid=-", "tc=0"}},
                    {{31, 2}, {"fire=1,2,1", "stick=-1,0.5", "acc=0.5,0,0", "fingers=2:10:20:5", "reward=1"}}};
    record.events = {{412, "life 2"}, {1990, "scene 2"}};
    record.end = zv::RunEnd{3456, 12840, 2, 7, 1};
    std::ofstream(folder + "/run_record", std::ios::binary) << zv::run_record_text(record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("ZORVATEL_FUZZ_SEED_DIR")) write_seed(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<zv::RunRecord> record = zv::parse_run_record(text, problem);
    if (!record) {
        if (problem.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    zv::InputState input;
    int reward = 0;
    for (const zv::InputChange& change : record->input) {
        input.begin_frame();
        if (!zv::apply_input_changes(change.tokens, input, reward)) std::abort();
    }
    std::optional<zv::RunRecord> again = zv::parse_run_record(zv::run_record_text(*record), problem);
    if (!again || again->input != record->input || again->events != record->events || again->end != record->end ||
        again->fields != record->fields || again->prefs != record->prefs || again->build != record->build)
        std::abort();
    return 0;
}
