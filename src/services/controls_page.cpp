#include "services/controls_page.h"

#include <algorithm>

namespace zv {

const ClassInfo& binding_box::klass() {
    using S = binding_box;
    static const ClassInfo info = ClassBuilder<S>("binding_box")
                                      .field("control", &S::control)
                                      .field("pad", &S::pad)
                                      .field("label", &S::label)
                                      .method("choose", &S::choose)
                                      .build();
    return info;
}

void binding_box::on_frame() { show(); }

void binding_box::show() {
    if (!label) return;
    KeyChooser* chooser = world().platform().key_chooser;
    if (!chooser) {
        label->text = "";
    } else if (chooser->choosing(control, kind())) {
        label->text = pad ? kWaitingButton : kWaitingKey;
    } else {
        std::string bound = chooser->bound_to(control, kind());
        label->text = bound.empty() ? kNothing : bound;
    }
}

void binding_box::choose() {
    if (KeyChooser* chooser = world().platform().key_chooser) chooser->choose(control, kind());
    show();
}

const ClassInfo& controls_page::klass() {
    using S = controls_page;
    static const ClassInfo info = ClassBuilder<S>("controls_page").field("pages", &S::pages).build();
    return info;
}

void controls_page::on_frame() {
    std::vector<bool> shown;
    for (const Ref<GameObject>& p : pages) shown.push_back(p && p->active_in_scene());
    bool changed = !shown_.empty() && shown != shown_;
    bool none = std::none_of(shown.begin(), shown.end(), [](bool b) { return b; });
    shown_ = shown;
    KeyChooser* chooser = world().platform().key_chooser;
    if (chooser && chooser->waiting() && (changed || none)) chooser->cancel();
}

}  // namespace zv
