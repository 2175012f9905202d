#include "backends/sdl/draw.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_image.h>

#include "backends/sdl/draw_context.h"
#include "backends/sdl/draw_primitives.h"
#include "engine/tile_layer.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

namespace {

// Rounds to the nearest whole pixel, since SDL clips and fills here with integer rectangles.
SDL_Rect canvas_rect(const Letterbox& box) {
    return {static_cast<int>(std::lround(box.left)), static_cast<int>(std::lround(box.top)),
            static_cast<int>(std::lround(box.width)), static_cast<int>(std::lround(box.height))};
}

// The world goes on above and below the canvas on an output taller than it (a tall phone):
// the same camera sees further up and down the river, where black bands would be. Beside the
// canvas (a wide window) it stops at the edges the canvas would have without safe insets, as
// the game's view is that wide: a phone whose insets narrow the canvas shows no black beside it.
SDL_Rect world_rect(const Letterbox& box, const Letterbox& without_insets, int output_height) {
    SDL_Rect inset = canvas_rect(box), plain = canvas_rect(without_insets);
    int left = std::min(inset.x, plain.x);
    int right = std::max(inset.x + inset.w, plain.x + plain.w);
    return {left, 0, right - left, output_height};
}

// Black when there is no main camera or its object is inactive.
Color background_of(const World& world) {
    const Camera* camera = world.main_camera();
    if (!camera || !camera->object().active_in_scene()) return {0, 0, 0, 1};
    return camera->background;
}

}  // namespace

Renderer2D::Renderer2D(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(std::make_unique<TextureCache>(renderer)),
      texts_(std::make_unique<TextCache>(renderer)) {}

// Defined here, where the cache types are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
Renderer2D::~Renderer2D() = default;

void Renderer2D::set_picture_budget(double ms) {
    textures_->set_frame_budget(ms);
    texts_->set_frame_budget(ms);
}

void Renderer2D::queue_pictures(const std::string& assets_folder) {
    textures_->queue_folder(assets_folder, "sprites");
}

// The pictures of what is switched on, drawn or not (a sprite off screen now is on screen soon).
bool Renderer2D::pictures_ready(const World& world, bool load) {
    const std::string& folder = world.platform().assets_folder;
    bool ready = true;
    auto need = [&](const std::string& name) {
        if (name.empty() || textures_->has(name)) return;
        if (!load || !textures_->ensure(folder, name)) ready = false;
    };
    for (const auto& object : world.objects()) {
        if (!object->active_in_scene()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) need(sprite->sprite);
            else if (auto* image = dynamic_cast<const Image*>(component.get())) need(image->sprite);
            else if (auto* layer = dynamic_cast<const TileLayer*>(component.get())) {
                need(layer->land_sprite);
                need(layer->shore_sprite);
                need(layer->corner_sprite);
            }
        }
    }
    return ready;
}

bool Renderer2D::draw_when_ready(World& world, SafeInsets safe) {
    textures_->begin_frame();
    texts_->begin_frame();
    bool ready = pictures_ready(world, true);
    textures_->load_queued(world.platform().assets_folder);
    (void)textures_->take_fresh();  // only the frames before the first whole one rehearse
    if (!ready) return false;
    draw_loaded(world, safe);
    return !texts_->waited();
}

bool Renderer2D::ready_to_show(const World& world) {
    return texts_rendered_ && pictures_ready(world, false) && rehearsed_all();
}

bool Renderer2D::rehearsed_all() const {
    return shapes_rehearsed_ == 2 && to_rehearse_.empty() && !textures_->has_fresh();
}

// A frame of these does one thing, each costing about a frame by itself in software drawing:
// rehearses a kind of picture not drawn yet, or loads pictures (the world's first), or, once
// they are in, draws the whole frame out of sight so that its texts are rendered.
void Renderer2D::prepare(World& world, SafeInsets safe) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    textures_->begin_frame();
    if (!rehearse_one_kind()) {
        if (!pictures_ready(world, false)) {
            pictures_ready(world, true);
            textures_->load_queued(world.platform().assets_folder);
        } else {
            texts_->begin_frame();
            draw_loaded(world, safe);
            texts_rendered_ = !texts_->waited();
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // over it all: the frame shows plain
}

// True when it drew a kind of picture not drawn before.
bool Renderer2D::rehearse_one_kind() {
    const Quad pixel{{0.5f, 0.5f}, {1, 1}};
    if (shapes_rehearsed_ < 2) {
        if (shapes_rehearsed_++ == 0) {
            draw_texture(renderer_, textures_->white(), nullptr, pixel, {1, 1, 1, 0.5f});
        } else {
            const SDL_FPoint triangle[] = {{0, 0}, {1, 0}, {0, 1}};
            fill_convex(renderer_, triangle, {1, 1, 1, 0.5f});
        }
        return true;
    }
    for (SDL_Texture* fresh : textures_->take_fresh()) to_rehearse_.push_back(fresh);
    while (!to_rehearse_.empty()) {
        SDL_Texture* texture = to_rehearse_.back();
        to_rehearse_.pop_back();
        Uint32 format = 0;
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        SDL_GetTextureScaleMode(texture, &scale);
        std::pair<std::uint32_t, int> kind{format, static_cast<int>(scale)};
        if (std::find(rehearsed_.begin(), rehearsed_.end(), kind) != rehearsed_.end()) continue;
        rehearsed_.push_back(kind);
        draw_texture(renderer_, texture, nullptr, pixel, {1, 1, 1, 0.5f});
        return true;
    }
    return false;
}

void Renderer2D::draw(World& world, SafeInsets safe) {
    textures_->begin_frame();
    texts_->begin_frame();
    draw_loaded(world, safe);
}

void Renderer2D::draw_loaded(World& world, SafeInsets safe) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    DrawContext context{renderer_, Letterbox::fit(width, height, safe), *textures_, *texts_,
                        world.platform().assets_folder};

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    SDL_Rect seen = world_rect(context.box, Letterbox::fit(width, height), height);
    SDL_RenderSetClipRect(renderer_, &seen);
    SDL_Color bg = to_sdl(background_of(world));
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &seen);
    draw_world_pass(context, world);

    SDL_Rect canvas = canvas_rect(context.box);
    SDL_RenderSetClipRect(renderer_, &canvas);
    draw_ui_pass(context, world);

    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_->end_frame();
}

bool screenshot(World& world, int width, int height, const std::string& path,
                std::string& reason, SafeInsets safe) {
    if (width <= 0 || height <= 0) {
        reason = "the picture size must be positive";
        return false;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        reason = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        reason = std::string("cannot make a software renderer: ") + SDL_GetError();
        return false;
    }
    {
        Renderer2D drawer(renderer.get());  // its textures go before the renderer
        drawer.draw(world, safe);
    }
    SDL_RenderPresent(renderer.get());
    // The file is closed here, not by IMG_SavePNG, which would not say when the last bytes
    // could not be written (a full disk).
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        reason = "cannot write \"" + path + "\": " + SDL_GetError();
        return false;
    }
    bool saved = IMG_SavePNG_RW(surface.get(), file, 0) == 0;
    std::string why = saved ? "" : IMG_GetError();
    if (SDL_RWclose(file) != 0 && saved) {
        saved = false;
        why = SDL_GetError();
    }
    if (!saved) reason = "cannot write \"" + path + "\": " + why;
    return saved;
}

}  // namespace zv
