/*
 * Drives two separate alarms: the named table's "fuel_low" entry, reached through AudioManager,
 * and the sound manager's own source. Volume and looping stay on the table's source between calls,
 * so each function sets what an earlier one may have changed.
 */
#include "services/low_fuel_warning.h"

#include "services/named_sounds.h"
#include "services/sound_manager.h"

namespace zv::low_fuel_warning {

namespace {

const char* const kAlarm = "fuel_low";  // its entry in the named sound table

AudioSource* gauge_alarm() {
    soundManger* sounds = soundManger::instance.get();
    return sounds ? sounds->fule_low.get() : nullptr;
}

}  // namespace

void sound(const World& world) {
    AudioManager& table = AudioManager::of(world);
    table.play(kAlarm);
    // An earlier hold may have left the source silent and unlooped, so both are set again.
    table.Unmute(kAlarm);
    table.loop(kAlarm);
}

void mute(const World& world) { AudioManager::of(world).mute(kAlarm); }

void hold(const World& world) {
    AudioManager& table = AudioManager::of(world);
    table.mute(kAlarm);
    table.Unloop(kAlarm);
}

void rearm(const World& world) {
    AudioManager& table = AudioManager::of(world);
    table.Unmute(kAlarm);
    table.loop(kAlarm);
}

void rearm_after_top_up(const World& world, bool tank_low) {
    if (!tank_low)
        if (AudioSource* alarm = AudioManager::of(world).source_named(kAlarm)) alarm->stop();
    rearm(world);
}

void sound_gauge_alarm() {
    AudioSource& alarm = *soundManger::instance->fule_low;
    // May be called repeatedly: a sounding alarm is left alone.
    if (!alarm.is_playing()) alarm.play();
}

void stop_gauge_alarm() {
    if (AudioSource* alarm = gauge_alarm()) alarm->stop();
}

void silence_fuel_sounds(const World& world) {
    if (soundManger* sounds = soundManger::instance.get())
        if (sounds->fuel) sounds->fuel->stop();
    stop_gauge_alarm();
    // Uses find, not AudioManager::of, which throws in a scene without a table.
    if (auto* table = world.find<AudioManager>()) {
        table->Unloop(kAlarm);
        if (AudioSource* alarm = table->source_named(kAlarm)) alarm->stop();
    }
}

}  // namespace zv::low_fuel_warning
