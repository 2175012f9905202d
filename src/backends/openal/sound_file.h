// Decoding a whole sound file (wav, ogg, flac and the other formats libsndfile reads) into
// 16-bit samples ready for an OpenAL buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct DecodedSound {
    int channels = 0;                   // 1 (mono) or 2 (stereo)
    int sample_rate = 0;                // frames per second
    std::vector<std::int16_t> samples;  // interleaved, channels * frames values
};

// Longer files are refused, so a corrupt or hostile header cannot make us allocate without
// bound: 2^25 samples is over six minutes of stereo at 44.1 kHz (64 MB decoded).
inline constexpr std::int64_t max_decoded_samples = std::int64_t{1} << 25;

// Empty optional when the file is missing, unreadable, empty, too long or has more than two
// channels; `error` then says why.
std::optional<DecodedSound> decode_sound_file(const std::string& path, std::string& error);

}  // namespace zv
