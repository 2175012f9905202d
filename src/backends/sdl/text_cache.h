// Text for the UI canvas with SDL_ttf: one font file, opened once per pixel size, and the
// rendered lines kept as textures while they are drawn (a label that changes every frame, such
// as a counter, renders again only when its text changes).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "backends/sdl/sdl_handles.h"

namespace zv {

enum class TextAlign { Left, Center, Right };
TextAlign parse_align(const std::string& name);  // "left", "center", "right"; else center

// The font the game draws with: assets/font.ttf when the game ships one, else DejaVu Sans
// Bold (Debian's fonts-dejavu-core); empty when neither exists.
std::string find_font_file(const std::string& assets_folder);

struct RenderedText {
    SDL_Texture* texture = nullptr;  // white: tint it with colour and alpha mods
    int width = 0;                   // pixels
    int height = 0;
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text (UTF-8, lines split at '\n' and aligned among themselves) at a font size in
    // output pixels. An empty texture when the text is empty or there is no font, or when it is
    // not rendered yet and this frame's budget is spent (it is rendered in a later frame).
    RenderedText text(const std::string& assets_folder, const std::string& utf8, int pixel_size,
                      TextAlign align);
    // Milliseconds of rendering new texts a frame may spend (0, the default: no limit); a frame
    // begins with begin_frame().
    void set_frame_budget(double ms) { budget_ms_ = ms; }
    void begin_frame() {
        spent_ms_ = 0;
        waited_ = false;
    }
    // True when a text of this frame waits for a later one (the budget was spent).
    bool waited() const { return waited_; }
    // Frees the texts not drawn since the previous call; called once per drawn frame.
    void end_frame();

private:
    TTF_Font* font(const std::string& assets_folder, int pixel_size);

    struct Entry {
        TexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t last_used = 0;
    };
    using Key = std::tuple<std::string, int, TextAlign>;

    SDL_Renderer* renderer_;
    bool ttf_ready_ = false;
    bool font_searched_ = false;
    std::string font_file_;
    std::map<int, FontPtr> fonts_;  // by pixel size
    std::map<Key, Entry> texts_;
    std::uint64_t frame_ = 1;
    double budget_ms_ = 0;
    double spent_ms_ = 0;
    bool waited_ = false;
};

}  // namespace zv
