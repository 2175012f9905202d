#include "services/controls_page.h"

namespace zv {

const ClassInfo& controls_page::klass() {
    using S = controls_page;
    static const ClassInfo info = ClassBuilder<S>("controls_page")
                                      .field("page", &S::page)
                                      .field("up_keys", &S::up_keys)
                                      .field("down_keys", &S::down_keys)
                                      .field("left_keys", &S::left_keys)
                                      .field("right_keys", &S::right_keys)
                                      .field("fire_keys", &S::fire_keys)
                                      .field("settings_keys", &S::settings_keys)
                                      .field("tilt_left_keys", &S::tilt_left_keys)
                                      .field("tilt_right_keys", &S::tilt_right_keys)
                                      .method("choose_up", &S::choose_up)
                                      .method("choose_down", &S::choose_down)
                                      .method("choose_left", &S::choose_left)
                                      .method("choose_right", &S::choose_right)
                                      .method("choose_fire", &S::choose_fire)
                                      .method("choose_settings", &S::choose_settings)
                                      .method("choose_tilt_left", &S::choose_tilt_left)
                                      .method("choose_tilt_right", &S::choose_tilt_right)
                                      .build();
    return info;
}

std::array<Ref<TextLabel>*, controls_page::kControls.size()> controls_page::labels() {
    return {&up_keys, &down_keys, &left_keys, &right_keys, &fire_keys, &settings_keys, &tilt_left_keys,
            &tilt_right_keys};
}

void controls_page::on_frame() {
    KeyChooser* chooser = world().platform().key_chooser;
    if (chooser && page && !page->active_in_scene()) {
        for (const char* control : kControls)
            if (chooser->choosing(control)) chooser->cancel();
    }
    auto shown = labels();
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        Ref<TextLabel>& label = *shown[i];
        if (!label) continue;
        if (!chooser)
            label->text = "";
        else
            label->text = chooser->choosing(kControls[i]) ? kWaiting : chooser->keys_of(kControls[i]);
    }
}

void controls_page::choose(std::size_t row) {
    if (KeyChooser* chooser = world().platform().key_chooser) chooser->choose(kControls[row]);
    on_frame();
}

}  // namespace zv
