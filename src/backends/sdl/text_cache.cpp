/*
 * Renders strings to textures through SDL_ttf and hands out borrowed pointers to them. A request
 * first looks for a texture with the same string, size and alignment; on a miss, and while the
 * frame's time budget lasts, it opens the font size if needed, renders and stores the result. Each
 * hit or new entry is stamped with the current frame number, which the end of the frame compares
 * to drop what went unused.
 */
#include "backends/sdl/text_cache.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/log.h"

namespace zv {

namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Window resizes ask for new sizes; past this many open sizes the old ones are closed.
constexpr std::size_t kMaxFontSizes = 24;

int wrapped_align(TextAlign align) {
    switch (align) {
        case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextAlign parse_align(const std::string& name) {
    if (name == "left") return TextAlign::Left;
    if (name == "right") return TextAlign::Right;
    return TextAlign::Center;
}

std::string find_font_file(const std::string& assets_folder) {
    std::error_code ignored;
    std::filesystem::path own = std::filesystem::path(assets_folder) / "font.ttf";
    if (!assets_folder.empty() && std::filesystem::is_regular_file(own, ignored))
        return own.string();
    if (std::filesystem::is_regular_file(kSystemFont, ignored)) return kSystemFont;
    return {};
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttf_ready_ = TTF_Init() == 0;  // counted: every TTF_Init has its TTF_Quit
    if (!ttf_ready_) notice("draw", std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // Fonts must close before TTF_Quit, and the members would otherwise be destroyed only after
    // this body.
    texts_.clear();
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* TextCache::font(const std::string& assets_folder, int pixel_size) {
    if (!ttf_ready_) return nullptr;
    // The search runs once, with the folder of the first call; later calls reuse its result, found
    // or not.
    if (!font_searched_) {
        font_searched_ = true;
        font_file_ = find_font_file(assets_folder);
        if (font_file_.empty())
            notice("draw", "no font (assets/font.ttf or fonts-dejavu-core), texts are not drawn");
    }
    if (font_file_.empty()) return nullptr;
    auto found = fonts_.find(pixel_size);
    if (found != fonts_.end()) return found->second.get();
    // With 24 sizes open, a request for a 25th closes them all, and sizes still in use reopen on
    // demand.
    if (fonts_.size() >= kMaxFontSizes) {
        texts_.clear();  // their textures were rendered with the fonts being closed
        fonts_.clear();
    }
    FontPtr opened(TTF_OpenFont(font_file_.c_str(), pixel_size));
    if (!opened) {
        notice("draw", "cannot open font \"" + font_file_ + "\": " + TTF_GetError());
        // An empty path makes later calls return null early, so the notice is not repeated.
        font_file_.clear();
        return nullptr;
    }
    return fonts_.emplace(pixel_size, std::move(opened)).first->second.get();
}

RenderedText TextCache::text(const std::string& assets_folder, const std::string& utf8,
                             int pixel_size, TextAlign align) {
    if (utf8.empty() || pixel_size <= 0) return {};
    Key key{utf8, pixel_size, align};
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        // The budget is checked before rendering, not during it: with 2 ms allowed and 1.9 spent,
        // a 5 ms text still renders, and the next new one waits.
        if (budget_ms_ > 0 && spent_ms_ >= budget_ms_) {
            waited_ = true;
            return {};
        }
        auto start = std::chrono::steady_clock::now();
        struct Spend {  // counts the time however the rendering ends
            double& spent;
            std::chrono::steady_clock::time_point start;
            ~Spend() {
                spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
        } spend{spent_ms_, start};
        TTF_Font* f = font(assets_folder, pixel_size);
        if (!f) return {};
        // Alignment is a setting of the font, which texts of every alignment share at this size,
        // so it is set before each rendering.
        TTF_SetFontWrappedAlign(f, wrapped_align(align));
        // Wrap length 0: lines break at '\n' only.
        SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), {255, 255, 255, 255}, 0));
        if (!surface) return {};
        Entry entry;
        entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (!entry.texture) return {};
        SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        entry.width = surface->w;
        entry.height = surface->h;
        found = texts_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.last_used = frame_;
    return {found->second.texture.get(), found->second.width, found->second.height};
}

void TextCache::end_frame() {
    // Runs before the increment: in frame 7, texts stamped 7 stay and those stamped 6 go.
    std::erase_if(texts_, [this](const auto& item) { return item.second.last_used < frame_; });
    ++frame_;
}

}  // namespace zv
