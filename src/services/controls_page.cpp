/*
 * Shows in each box what drives its control, and ends a wait for a key when the pages change. The
 * boxes hold no binding themselves: they ask the platform's key chooser anew each frame, so a new
 * choice appears without any message between them. controls_page watches the same chooser and
 * cancels its wait.
 */
#include "services/controls_page.h"

#include <algorithm>
#include <cctype>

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

// "Left Shift, Right Shift" has 23 characters and a middle of 11, so it breaks at the blank at 11.
// A blank wins over a capital even when the capital is nearer: "Keypad MemSubtract" breaks after
// "Keypad".
std::string binding_box::fitted(const std::string& names) {
    if (names.size() <= kOneLine) return names;
    // Breaks at a blank (which goes), else between a small letter and a capital ("AudioFast|Forward").
    auto blank = [&](std::size_t i) { return names[i] == ' '; };
    auto word_start = [&](std::size_t i) {
        return std::islower(static_cast<unsigned char>(names[i - 1])) && std::isupper(static_cast<unsigned char>(names[i]));
    };
    // The larger is always the one subtracted from, since unsigned values would wrap below zero.
    auto off_middle = [&](std::size_t i) { return i > names.size() / 2 ? i - names.size() / 2 : names.size() / 2 - i; };
    auto nearest = [&](auto breaks_at) {
        std::size_t best = std::string::npos;
        for (std::size_t i = 1; i < names.size(); ++i)
            if (breaks_at(i) && (best == std::string::npos || off_middle(i) < off_middle(best))) best = i;
        return best;
    };
    std::size_t best = nearest(blank);
    if (best == std::string::npos) best = nearest(word_start);
    // With nowhere to break, a long name stays on one line.
    if (best == std::string::npos) return names;
    return names.substr(0, best) + "\n" + names.substr(names[best] == ' ' ? best + 1 : best);
}

void binding_box::show() {
    if (!label) return;
    KeyChooser* chooser = world().platform().key_chooser;
    if (!chooser) {
        label->text = "";
    } else if (chooser->choosing(control, kind())) {
        label->text = pad ? kWaitingButton : kWaitingKey;
    } else {
        std::string bound = chooser->bound_to(control, kind());
        label->text = bound.empty() ? kNothing : fitted(bound);
    }
}

void binding_box::choose() {
    if (KeyChooser* chooser = world().platform().key_chooser) chooser->choose(control, kind());
    // Shows the waiting text at once instead of at the next frame.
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
    // The first frame has nothing to compare with and counts as no change. Later, going from one
    // page to the other is a change even though a page still shows.
    bool changed = !shown_.empty() && shown != shown_;
    // Also true for an empty list of pages, so a wait is then cancelled too.
    bool none = std::none_of(shown.begin(), shown.end(), [](bool b) { return b; });
    shown_ = shown;
    KeyChooser* chooser = world().platform().key_chooser;
    if (chooser && chooser->waiting() && (changed || none)) chooser->cancel();
}

}  // namespace zv
