/*
 * Shows a text on a dark red panel for a fixed real time, replacing any notice already up. The
 * object is made persistent, and its own timer behaviour removes it.
 */
#include "platform/player_notice.h"

#include "engine/ui.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/world.h"

namespace zv {

namespace {

constexpr int kNoticeOrder = 1100;  // above the full-screen adverts
constexpr Color kNoticeBackdrop{0.55f, 0.08f, 0.08f, 0.92f};
constexpr Color kNoticeText{1, 1, 1, 1};

// Removes its object after the notice's time, counted in real seconds.
class PlayerNoticeTimer : public Behaviour {
public:
    ZV_CLASS(PlayerNoticeTimer)
    void on_first_tick() override { start_sequence(hide_later()); }

private:
    Sequence hide_later() {
        co_await wait_real_seconds(kPlayerNoticeSeconds);
        // Removal comes last because it takes away the object this behaviour belongs to; code
        // added after it could not rely on either.
        world().remove(object());
    }
};

const ClassInfo& PlayerNoticeTimer::klass() {
    static const ClassInfo info = ClassBuilder<PlayerNoticeTimer>("PlayerNoticeTimer").build();
    return info;
}

}  // namespace

void show_player_notice(World& world, const std::string& text) {
    for (auto& object : world.objects())
        if (object->name == kPlayerNoticeName) world.remove(*object);
    GameObject& notice = world.create_object(kPlayerNoticeName);
    world.make_persistent(notice);
    // Centred across the reference width, 120 units short of the reference height.
    notice.transform.position = {static_cast<float>(kReferenceWidth) / 2,
                                 static_cast<float>(kReferenceHeight) - 120, 0};
    notice.add<UiRect>().size = {680, 96};
    Image& backdrop = notice.add<Image>();
    backdrop.color = kNoticeBackdrop;
    backdrop.order = kNoticeOrder;
    TextLabel& label = notice.add<TextLabel>();
    label.text = text;
    label.font_size = 26;
    label.color = kNoticeText;
    // One above the backdrop, 1101 over 1100, so the panel does not cover the text.
    label.order = kNoticeOrder + 1;
    notice.add<PlayerNoticeTimer>();
}

}  // namespace zv
