/*
 * Decodes a mono or stereo sound file into 16-bit samples through libsndfile. decode_sound_file
 * opens the file, lets check_layout refuse what the header already rules out, and only then has
 * read_samples read floats and convert them. A failure gives nullopt and puts the reason in
 * `error`.
 */
#include "backends/openal/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zv {
namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

std::int16_t to_int16(float sample) {
    // Float files may hold values beyond full scale; NaN becomes silence.
    if (std::isnan(sample)) return 0;
    float clamped = std::clamp(sample, -1.0f, 1.0f);
    // Full scale is 32767 both ways: 1.5 is clamped to 1 and gives 32767, and -1 gives -32767.
    return static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
}

std::string check_layout(const SF_INFO& info) {
    if (info.channels < 1 || info.channels > 2)
        return "has " + std::to_string(info.channels) + " channels (mono or stereo only)";
    if (info.samplerate <= 0) return "has no sample rate";
    if (info.frames <= 0) return "holds no samples";
    // Dividing instead of multiplying keeps a huge frame count from overflowing; the channel check
    // must come first, as it rules out zero.
    if (info.frames > max_decoded_samples / info.channels) return "is too long";
    return {};
}

// Reads in chunks: the frame count of the header is a promise the data may not keep.
std::vector<std::int16_t> read_samples(SNDFILE* file, const SF_INFO& info) {
    constexpr sf_count_t chunk_frames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(chunk_frames * info.channels));
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t left = info.frames;
    while (left > 0) {
        // Counts are in frames, not samples: 4096 stereo frames fill 8192 floats.
        sf_count_t got = sf_readf_float(file, chunk.data(), std::min(left, chunk_frames));
        if (got <= 0) break;
        auto end = chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels);
        std::transform(chunk.begin(), end, std::back_inserter(samples), to_int16);
        left -= got;
    }
    return samples;
}

}  // namespace

std::optional<DecodedSound> decode_sound_file(const std::string& path, std::string& error) {
    SF_INFO info{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    error = check_layout(info);
    if (!error.empty()) return std::nullopt;
    DecodedSound sound{info.channels, info.samplerate, read_samples(file.get(), info)};
    // A file cut short keeps what could be read; only one that yields nothing is refused.
    if (sound.samples.empty()) {
        error = "holds no readable samples";
        return std::nullopt;
    }
    return sound;
}

}  // namespace zv
