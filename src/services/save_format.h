// The two save files, byte for byte. Each file holds one record stored as an object graph in
// Microsoft's binary remoting format (MS-NRBF), the way .NET's BinaryFormatter writes a class of
// primitive fields: stream header, library, class with members and types, values, message end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The library (assembly) name written into both save files. Readers accept any other name.
inline constexpr std::string_view save_library_name =
    "Zorvatel, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// File names, appended as they are to the persistent data folder's path.
inline constexpr std::string_view gamedata_file_name = "/gamedata.dat";
inline constexpr std::string_view soundsavedata_file_name = "/gamedaata.dat";

// The main save record. Field order is the order in the file.
struct gamedata {
    bool isgamestartedfor_1_time = false;  // true: no first start has been completed yet
    std::int32_t cash = 0;
    std::int32_t highscore = 0;
    std::int32_t highlevel = 0;
    bool sound_ON = true;
    bool ADS = true;

    bool get_isgamestartedfor_1_time() const { return isgamestartedfor_1_time; }
    void set_isgamestartedfor_1_time(bool value) { isgamestartedfor_1_time = value; }
    std::int32_t get_cash() const { return cash; }
    void set_cash(std::int32_t value) { cash = value; }
    std::int32_t get_highscore() const { return highscore; }
    void set_highscore(std::int32_t value) { highscore = value; }
    std::int32_t get_highlevel() const { return highlevel; }
    void set_highlevel(std::int32_t value) { highlevel = value; }
    bool get_sound_ON() const { return sound_ON; }
    void set_sound_ON(bool value) { sound_ON = value; }
    bool get_ADS() const { return ADS; }
    void set_ADS(bool value) { ADS = value; }

    friend bool operator==(const gamedata&, const gamedata&) = default;
};

// The sound manager's save record. Field order is the order in the file.
struct soundsavedata {
    bool soundon = true;
    bool isgamestartedfor_1_time = false;  // true: the sound manager's first start is not done

    bool getsoundopen() const { return soundon; }
    void setsoundopen(bool value) { soundon = value; }
    bool getisamestartedfor1time() const { return isgamestartedfor_1_time; }
    void setisamestartedfor1time(bool value) { isgamestartedfor_1_time = value; }

    friend bool operator==(const soundsavedata&, const soundsavedata&) = default;
};

// The file's bytes: 135 + L for gamedata, 89 + L for soundsavedata (L: library name length).
std::vector<std::uint8_t> encode(const gamedata& record);
std::vector<std::uint8_t> encode(const soundsavedata& record);

// Reads a whole file's bytes. Accepts what encode writes and any other conforming encoding of
// the same record: any library name and ids, long (multi-byte) length prefixes, any non-zero
// byte as true. The members must be the record's fields with their names, kinds and types, in
// field order. Anything else gives an empty optional. Bytes after the message end are not part
// of the record and are ignored, as BinaryFormatter ignores them.
// Never reads outside the span and allocates nothing that depends on the input.
std::optional<gamedata> decode_gamedata(std::span<const std::uint8_t> bytes);
std::optional<soundsavedata> decode_soundsavedata(std::span<const std::uint8_t> bytes);

// Writes the record to a new file beside path and renames it over path, so a failure leaves
// the earlier file as it was. False on failure.
bool save_gamedata_file(const std::string& path, const gamedata& record);
bool save_soundsavedata_file(const std::string& path, const soundsavedata& record);

// Empty when the file is missing, unreadable, not a regular file, a symbolic link, larger than
// any save file can sensibly be, or not a valid record. `problem`, when given, receives why a
// file that exists was not taken ("is a FIFO", "is not a valid save record"); it stays empty
// for a missing file.
std::optional<gamedata> load_gamedata_file(const std::string& path, std::string* problem = nullptr);
std::optional<soundsavedata> load_soundsavedata_file(const std::string& path,
                                                     std::string* problem = nullptr);

}  // namespace zv
