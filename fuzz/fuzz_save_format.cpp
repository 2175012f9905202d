// Feeds arbitrary bytes to both save file readers. A reader must never crash or read out of
// bounds, and whatever it accepts must survive being written and read again unchanged.
//
// With ZORVATEL_FUZZ_SEED_DIR set, start-up first writes valid files of both kinds into that
// folder, so that scripts/fuzz.sh can start from a corpus that matches the current writer.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "services/save_format.h"

namespace {

void write_seed(const std::string& folder, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void write_seeds(const std::string& folder) {
    write_seed(folder, "gamedata_first_start",
               zv::encode(zv::gamedata{false, 5, 0, 0, true, true}));
    write_seed(folder, "gamedata_extremes",
               zv::encode(zv::gamedata{true, INT32_MIN, INT32_MAX, -1, false, false}));
    write_seed(folder, "soundsavedata_first_start", zv::encode(zv::soundsavedata{true, false}));
    write_seed(folder, "soundsavedata_fresh", zv::encode(zv::soundsavedata{false, true}));
}

template <typename Record, typename Decode>
void check_round_trip(const uint8_t* data, size_t size, Decode decode) {
    std::optional<Record> record = decode(std::span(data, size));
    if (!record) return;
    if (decode(zv::encode(*record)) != record) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* folder = std::getenv("ZORVATEL_FUZZ_SEED_DIR")) write_seeds(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check_round_trip<zv::gamedata>(data, size, zv::decode_gamedata);
    check_round_trip<zv::soundsavedata>(data, size, zv::decode_soundsavedata);
    return 0;
}
