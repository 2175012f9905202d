// The placeholder adverts the local services show: UI objects in the world, clearly labelled
// as adverts, drawn over the game and persistent across scene loads. A banner takes the
// presses on it; a full-screen advert covers the screen and has a close button.
#pragma once

#include <functional>
#include <string>

#include "platform/components.h"
#include "platform/services.h"
#include "platform/world.h"

namespace zv::local_ads {

// The banners' draw order; a full-screen advert draws over them.
constexpr int kBannerOrder = 900;

// A banner of `size` (dp) at `position`, showing `text`.
Ref<GameObject> make_banner(World& world, const std::string& text, AdPosition position,
                            AdSize size, int order);

struct Fullscreen {
    Ref<GameObject> root;
    Ref<TextLabel> status;
};

// A full-screen advert: "ADVERT", what kind it is, a status line and a close button that
// calls `on_close`.
Fullscreen make_fullscreen(World& world, const std::string& kind, const std::string& status,
                           std::function<void()> on_close);

// Takes a placeholder off the screen (at the end of the frame) and forgets it.
void remove_ui(World* world, Ref<GameObject>& ui);

}  // namespace zv::local_ads
