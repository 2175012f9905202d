// The player's own settings inside the settings menu: music and effects volume, sound on or
// off, adverts on or off, full screen, the crash's flash and shake on or off, larger text. Each press changes the value the game plays with at
// once and asks the app to write the settings file. The menu's two control-mode entries are
// tinted so that the mode in use stands out.
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player_settings : public Behaviour {
public:
    ZV_CLASS(player_settings)

    static constexpr float kVolumeStep = 0.1f;

    // Text labels that show the values.
    Ref<TextLabel> music_value;
    Ref<TextLabel> effects_value;
    Ref<TextLabel> sound_value;
    Ref<TextLabel> adverts_value;
    Ref<TextLabel> fullscreen_value;
    Ref<TextLabel> flash_value;  // the crash's flash and shake
    Ref<TextLabel> larger_text_value;
    // The control-mode entries: the one in use takes `chosen_tint`, the other `other_tint`.
    Ref<Image> mode1_entry;
    Ref<Image> mode2_entry;
    Color chosen_tint;
    Color other_tint;

    void on_frame() override;

    void music_down();
    void music_up();
    void effects_down();
    void effects_up();
    void sound();
    void adverts();
    void fullscreen();
    void flash_and_shake();
    void larger_text();

private:
    void changed();
};

// "70%": a volume as the menu shows it.
std::string volume_text(float volume);

}  // namespace zv
