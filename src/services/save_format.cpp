#include "services/save_format.h"

#include <array>
#include <cstddef>

#include "platform/files.h"

namespace zv {

namespace {

// Record types, member kinds and primitive types of the format that these files use.
constexpr std::uint8_t record_stream_header = 0;
constexpr std::uint8_t record_class_with_members_and_types = 5;
constexpr std::uint8_t record_message_end = 11;
constexpr std::uint8_t record_library = 12;
constexpr std::uint8_t member_kind_primitive = 0;

enum class Primitive : std::uint8_t { boolean = 1, int32 = 8 };

struct Member {
    std::string_view name;
    Primitive type;
};

constexpr std::array<Member, 6> gamedata_members{{
    {"isgamestartedfor_1_time", Primitive::boolean},
    {"cash", Primitive::int32},
    {"highscore", Primitive::int32},
    {"highlevel", Primitive::int32},
    {"sound_ON", Primitive::boolean},
    {"ADS", Primitive::boolean},
}};

constexpr std::array<Member, 2> soundsavedata_members{{
    {"soundon", Primitive::boolean},
    {"isgamestartedfor_1_time", Primitive::boolean},
}};

// The ids that the game writes: the root object is 1 and its library 2, as BinaryFormatter
// numbers them.
constexpr std::int32_t written_object_id = 1;
constexpr std::int32_t written_library_id = 2;

// Save files are a few hundred bytes; anything far larger is not one of ours.
constexpr std::size_t max_save_file_bytes = 64u << 10;

class ByteWriter {
public:
    void byte(std::uint8_t value) { bytes_.push_back(value); }

    void int32(std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    // UTF-8 bytes after their count, 7 bits per prefix byte, low bits first.
    void string(std::string_view text) {
        std::size_t count = text.size();
        while (count >= 0x80) {
            byte(static_cast<std::uint8_t>(count | 0x80));
            count >>= 7;
        }
        byte(static_cast<std::uint8_t>(count));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads from a span and never past its end. The first read that does not fit marks the reader
// failed; from then on every read yields zero or an empty text, so a parser can run straight
// through and check ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

    bool ok() const { return ok_; }
    bool at_end() const { return rest_.empty(); }

    std::uint8_t byte() {
        if (rest_.empty()) {
            fail();
            return 0;
        }
        std::uint8_t value = rest_.front();
        rest_ = rest_.subspan(1);
        return value;
    }

    std::int32_t int32() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t{byte()} << (8 * i);
        return ok_ ? static_cast<std::int32_t>(bits) : 0;
    }

    // A length-prefixed string. The count takes at most five bytes and must be a non-negative
    // 32-bit value; the text is a view into the input, so a huge count costs nothing.
    std::string_view string() {
        std::uint32_t count = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t part = byte();
            if (shift == 28 && part > 0x07) fail();  // more than 31 bits
            if (!ok_) return {};
            count |= std::uint32_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0) break;
        }
        if (count > rest_.size()) {
            fail();
            return {};
        }
        std::string_view text(reinterpret_cast<const char*>(rest_.data()), count);
        rest_ = rest_.subspan(count);
        return text;
    }

private:
    void fail() {
        ok_ = false;
        rest_ = {};
    }

    std::span<const std::uint8_t> rest_;
    bool ok_ = true;
};

// One record: the class's name, its members, and one value per member (a Boolean as 0 or 1).
std::vector<std::uint8_t> encode_record(std::string_view class_name,
                                        std::span<const Member> members,
                                        std::span<const std::int32_t> values) {
    ByteWriter out;
    out.byte(record_stream_header);
    out.int32(written_object_id);  // root object
    out.int32(-1);                 // header id: no remoting headers
    out.int32(1);                  // format version 1.0
    out.int32(0);

    out.byte(record_library);
    out.int32(written_library_id);
    out.string(save_library_name);

    out.byte(record_class_with_members_and_types);
    out.int32(written_object_id);
    out.string(class_name);
    out.int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) out.string(member.name);
    for (std::size_t i = 0; i < members.size(); ++i) out.byte(member_kind_primitive);
    for (const Member& member : members) out.byte(static_cast<std::uint8_t>(member.type));
    out.int32(written_library_id);

    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].type == Primitive::boolean) {
            out.byte(values[i] != 0 ? 1 : 0);
        } else {
            out.int32(values[i]);
        }
    }
    out.byte(record_message_end);
    return out.take();
}

// Checks the whole record sequence against the expected class and fills one value per member
// (a Boolean as 0 or 1). The ids may be any that a writer chooses, as long as they agree: the
// header's root is the class object, the class names the library before it, and the two ids
// differ (the format numbers objects and libraries from one pool).
bool decode_record(std::span<const std::uint8_t> bytes, std::string_view class_name,
                   std::span<const Member> members, std::span<std::int32_t> values) {
    ByteReader in(bytes);
    if (in.byte() != record_stream_header) return false;
    std::int32_t root_id = in.int32();
    in.int32();  // header id: only remoting calls use it; readers ignore it
    if (in.int32() != 1 || in.int32() != 0) return false;

    if (in.byte() != record_library) return false;
    std::int32_t library_id = in.int32();
    if (library_id <= 0 || in.string().empty()) return false;

    if (in.byte() != record_class_with_members_and_types) return false;
    std::int32_t object_id = in.int32();
    if (object_id == 0 || object_id != root_id || object_id == library_id) return false;
    if (in.string() != class_name) return false;
    if (in.int32() != static_cast<std::int32_t>(members.size())) return false;
    for (const Member& member : members) {
        if (in.string() != member.name) return false;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (in.byte() != member_kind_primitive) return false;
    }
    for (const Member& member : members) {
        if (in.byte() != static_cast<std::uint8_t>(member.type)) return false;
    }
    if (in.int32() != library_id) return false;

    for (std::size_t i = 0; i < members.size(); ++i) {
        values[i] = members[i].type == Primitive::boolean ? (in.byte() != 0 ? 1 : 0) : in.int32();
    }
    // What follows a complete record is not part of it: BinaryFormatter stops reading at the
    // message end, and so do we.
    return in.byte() == record_message_end && in.ok();
}

std::array<std::int32_t, 6> values_of(const gamedata& record) {
    return {record.isgamestartedfor_1_time, record.cash, record.highscore, record.highlevel,
            record.sound_ON, record.ADS};
}

std::array<std::int32_t, 2> values_of(const soundsavedata& record) {
    return {record.soundon, record.isgamestartedfor_1_time};
}

}  // namespace

std::vector<std::uint8_t> encode(const gamedata& record) {
    return encode_record("gamedata", gamedata_members, values_of(record));
}

std::vector<std::uint8_t> encode(const soundsavedata& record) {
    return encode_record("soundsavedata", soundsavedata_members, values_of(record));
}

std::optional<gamedata> decode_gamedata(std::span<const std::uint8_t> bytes) {
    std::array<std::int32_t, gamedata_members.size()> values{};
    if (!decode_record(bytes, "gamedata", gamedata_members, values)) return std::nullopt;
    gamedata record;
    record.isgamestartedfor_1_time = values[0] != 0;
    record.cash = values[1];
    record.highscore = values[2];
    record.highlevel = values[3];
    record.sound_ON = values[4] != 0;
    record.ADS = values[5] != 0;
    return record;
}

std::optional<soundsavedata> decode_soundsavedata(std::span<const std::uint8_t> bytes) {
    std::array<std::int32_t, soundsavedata_members.size()> values{};
    if (!decode_record(bytes, "soundsavedata", soundsavedata_members, values)) {
        return std::nullopt;
    }
    soundsavedata record;
    record.soundon = values[0] != 0;
    record.isgamestartedfor_1_time = values[1] != 0;
    return record;
}

bool save_gamedata_file(const std::string& path, const gamedata& record) {
    return write_file_atomically(path, encode(record));
}

bool save_soundsavedata_file(const std::string& path, const soundsavedata& record) {
    return write_file_atomically(path, encode(record));
}

namespace {

template <class Record>
std::optional<Record> load_record_file(const std::string& path, std::string* problem,
                                       std::optional<Record> (*decode)(std::span<const std::uint8_t>)) {
    std::string why;
    auto bytes = read_data_file(path, max_save_file_bytes, &why);
    std::optional<Record> record;
    if (bytes) {
        record = decode(*bytes);
        if (!record) why = bytes->empty() ? "is empty" : "is not a valid save record";
    }
    if (problem) *problem = why;
    return record;
}

}  // namespace

std::optional<gamedata> load_gamedata_file(const std::string& path, std::string* problem) {
    return load_record_file<gamedata>(path, problem, decode_gamedata);
}

std::optional<soundsavedata> load_soundsavedata_file(const std::string& path, std::string* problem) {
    return load_record_file<soundsavedata>(path, problem, decode_soundsavedata);
}

}  // namespace zv
