#include "platform/player_notice.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/ui.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/world.h"

namespace zv {

namespace {

constexpr int kNoticeOrder = 1100;  // above the full-screen adverts
constexpr Color kNoticeBackdrop{0.55f, 0.08f, 0.08f, 0.92f};
constexpr Color kNoticeText{1, 1, 1, 1};
// The band's font, and the longest line that fits its width in the game's font (mixed case).
constexpr int kNoticeFontSize = 24;
constexpr std::size_t kNoticeLineChars = 44;

// Removes its object once the notice's time has run out, counted in real seconds. Showing
// the same notice again moves that time on.
class PlayerNoticeTimer : public Behaviour {
public:
    ZV_CLASS(PlayerNoticeTimer)
    double until = 0;  // real time
    void on_first_tick() override { start_sequence(hide_later()); }

private:
    Sequence hide_later() {
        while (world().time().real_time < until) co_await wait_real_seconds(until - world().time().real_time);
        world().remove(object());
    }
};

const ClassInfo& PlayerNoticeTimer::klass() {
    static const ClassInfo info = ClassBuilder<PlayerNoticeTimer>("PlayerNoticeTimer").build();
    return info;
}

GameObject* shown_notice(const World& world, const std::string& text) {
    for (auto& object : world.objects())
        if (object->name == kPlayerNoticeName && !object->removal_requested()) {
            const TextLabel* label = object->get<TextLabel>();
            if (label && label->text == text) return object.get();
        }
    return nullptr;
}

GameObject& make_band(World& world, const char* name, Vec2 centre, Vec2 size, Color backdrop_color) {
    GameObject& band = world.create_object(name);
    world.make_persistent(band);
    band.transform.set_position({centre.x, centre.y, 0});
    band.add<UiRect>().size = size;
    Image& backdrop = band.add<Image>();
    backdrop.color = backdrop_color;
    backdrop.order = kNoticeOrder;
    return band;
}

}  // namespace

namespace {

// Greedy: as many words on each line as fit in `width`.
std::vector<std::string> fill_lines(const std::vector<std::string>& words, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// As few lines as the width allows, then as even as they can be ("Cannot save: another" /
// "game is using this save", not a last line of one word).
std::string balanced_lines(const std::string& paragraph, std::size_t max_chars) {
    std::vector<std::string> words;
    std::istringstream in(paragraph);
    for (std::string word; in >> word;) words.push_back(word);
    std::size_t count = fill_lines(words, max_chars).size();
    std::size_t width = std::min(max_chars, paragraph.size() / count);
    std::vector<std::string> lines = fill_lines(words, width);
    while (lines.size() > count && width < max_chars) lines = fill_lines(words, ++width);
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace

std::string break_into_lines(const std::string& text, std::size_t max_chars) {
    std::string out;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
        out += (out.empty() ? "" : "\n") + balanced_lines(paragraph, max_chars);
    return out;
}

void show_player_notice(World& world, const std::string& text) {
    std::string lines = break_into_lines(text, kNoticeLineChars);
    GameObject* notice = shown_notice(world, lines);
    if (!notice) {
        for (auto& object : world.objects())
            if (object->name == kPlayerNoticeName) world.remove(*object);
        notice = &make_band(world, kPlayerNoticeName,
                            {static_cast<float>(kReferenceWidth) / 2, static_cast<float>(kReferenceHeight) - 104},
                            {680, 96}, kNoticeBackdrop);
        TextLabel& label = notice->add<TextLabel>();
        label.text = lines;
        label.font_size = kNoticeFontSize;
        label.color = kNoticeText;
        label.order = kNoticeOrder + 1;
        notice->add<PlayerNoticeTimer>();
    }
    notice->get<PlayerNoticeTimer>()->until = world.time().real_time + kPlayerNoticeSeconds;
}

bool not_saving_sign_shown(const World& world) {
    for (auto& object : world.objects())
        if (object->name == kNotSavingSignName && !object->removal_requested()) return true;
    return false;
}

void show_not_saving_sign(World& world, bool shown) {
    if (shown == not_saving_sign_shown(world)) return;
    if (!shown) {
        for (auto& object : world.objects())
            if (object->name == kNotSavingSignName) world.remove(*object);
        return;
    }
    GameObject& sign = make_band(world, kNotSavingSignName,
                                 // the bottom-left corner: clear of the menu's and the flight's controls
                                 {100, static_cast<float>(kReferenceHeight) - 22},
                                 {180, 34}, kNoticeBackdrop);
    TextLabel& label = sign.add<TextLabel>();
    label.text = kNotSavingSignText;
    label.font_size = 20;
    label.color = kNoticeText;
    label.order = kNoticeOrder + 1;
}

}  // namespace zv
