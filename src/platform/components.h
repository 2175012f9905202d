// The built-in components: what every engine offers a 2D game.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/math.h"

namespace zv {

// A picture drawn at the object's position: an image from assets/, or a plain rectangle of
// `color` when `sprite` is empty. `size` is in world units (UI objects: reference pixels).
// A y angle narrows the picture by |cos y|; a negative x scale mirrors it.
class SpriteRenderer : public Component {
public:
    ZV_CLASS(SpriteRenderer)
    std::string sprite;
    Color color;
    Vec2 size{1, 1};
    int order = 0;  // higher draws on top
    // World units one copy of the picture covers when it repeats over the sprite's rectangle
    // (unturned), laid from the world's origin so the pattern stays with the world however
    // the sprite moves; 0: the picture is stretched over the sprite once.
    float tile = 0;
};

// A box collider on the object's body. A trigger reports contacts instead of colliding.
// Collision layers: two colliders meet only if each one's category shares a bit with the
// other's mask (Box2D's filter), so movers that must never touch make no contacts at all.
class BoxCollider : public Component {
public:
    ZV_CLASS(BoxCollider)
    // Each setter tells the world, which rebuilds the fixture before the next physics step.
    bool trigger() const { return trigger_; }
    void set_trigger(bool on) { change(trigger_, on); }
    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { change(size_, size); }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { change(offset_, offset); }
    std::uint16_t category() const { return category_; }  // the layers this collider is on (bits)
    void set_category(std::uint16_t bits) { change(category_, bits); }
    std::uint16_t mask() const { return mask_; }  // the layers it meets
    void set_mask(std::uint16_t bits) { change(mask_, bits); }

    int physics_slot = -1;  // the physics world's handle; the engine's business

protected:
    void switched() override { reshaped(); }

private:
    template <class T>
    void change(T& field, T value) {
        field = value;
        reshaped();
    }
    bool trigger_ = false;
    Vec2 size_{1, 1};
    Vec2 offset_;
    std::uint16_t category_ = 1;
    std::uint16_t mask_ = 0xFFFF;
};

// Makes the object's body dynamic (gravity 0). A pushed force acts for one physics step.
class RigidBody : public Component {
public:
    ZV_CLASS(RigidBody)
    Vec2 velocity;
    float mass = 1;
    void add_force(Vec2 force) {
        pending_force.x += force.x;
        pending_force.y += force.y;
    }
    Vec2 pending_force;
};

// A UI picture whose visible part is `fill_amount` (0..1) of it, filled from the left (or
// from the bottom when `vertical`).
class Image : public Component {
public:
    ZV_CLASS(Image)
    std::string sprite;
    Color color;
    float fill_amount = 1;
    bool vertical = false;
    int order = 0;
};

class TextLabel : public Component {
public:
    ZV_CLASS(TextLabel)
    std::string text;
    Color color;
    int font_size = 32;  // reference pixels
    std::string align = "center";  // "left", "center", "right"
    int order = 0;
    // On an object without a UiRect: true draws the text in the world, centred on the object
    // (a hint on the river); false keeps it a label that behaviours write and nobody sees.
    bool world = false;
};

// What a button calls when clicked: a method of a behaviour class on a target object.
struct Binding {
    Ref<GameObject> target;
    std::string behaviour;
    std::string method;
};

// A scene gives {"target": OBJECT, "behaviour": CLASS, "method": NAME}; the engine checks that
// the target has the behaviour and the behaviour the method.
template <>
struct FieldTypeOf<Binding> : PlainFieldType<FieldKind::kBinding> {};

// A clickable UI control. While not interactive it ignores presses. `action` names the key or
// gamepad button that presses it too ("fire", "settings", or empty). `on_press` runs when a
// finger, the mouse or its key goes down on it, `on_release` when that press ends (wherever the
// finger is then), `on_click` when it ends over the button. A button that takes the `focus` is
// one of the buttons of a screen that keys and a gamepad reach (see ui_focus.h); the `back`
// button of a screen is pressed by Escape or a pad's B.
class Button : public Component {
public:
    ZV_CLASS(Button)
    bool interactive = true;
    bool focus = false;
    bool back = false;
    std::vector<Binding> on_click;
    std::vector<Binding> on_press;
    std::vector<Binding> on_release;
    std::string action;
    std::string label;
};

// The on-screen stick: a UI control with horizontal and vertical deflection in [-1, 1], moved
// by dragging it, or by the arrow keys, WASD and a gamepad's left stick.
class Stick : public Component {
public:
    ZV_CLASS(Stick)
    float horizontal() const;
    float vertical() const;

    Vec2 drag;          // deflection from the pointer while it holds the stick
    bool dragging = false;
};

// Plays one clip. volume 0..1, pitch 1 = normal. A muted source plays silently.
class AudioSource : public Component {
public:
    ZV_CLASS(AudioSource)
    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    ~AudioSource() override;

    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool play_on_awake = false;
    bool music = false;  // follows the player's music volume instead of the effects volume
    std::string name;    // the name a sound table gives it ("fuel_low"); empty otherwise
    float pan = 0;       // -1 left .. 1 right

    void play();
    void stop();
    bool is_playing() const;
    // Pushes volume, pitch, loop, mute and pan to the device (the world does it every frame).
    void sync();

private:
    AudioDevice* device() const;
    VoiceId voice_ = -1;
    ClipId clip_id_ = -1;
    std::string loaded_clip_;
};

// Boolean parameters that pictures or effects may follow.
class Animator : public Component {
public:
    ZV_CLASS(Animator)
    std::map<std::string, bool> parameters;
    void set_bool(const std::string& name, bool value) { parameters[name] = value; }
    bool get_bool(const std::string& name) const {
        auto found = parameters.find(name);
        return found != parameters.end() && found->second;
    }
};

// An orthographic camera. `size` is half the visible height in world units. The main camera is
// the camera on the object tagged "MainCamera".
class Camera : public Component {
public:
    ZV_CLASS(Camera)
    float size = 5;
    Color background{0.1f, 0.3f, 0.6f, 1};
    // Where the middle of the view sits from the camera's object, world units: the view can
    // look ahead of what the camera follows without moving the camera itself.
    Vec2 offset;
    // A passing shake of the picture only (world units, added where the view is drawn): what
    // the game sees and hits stays where the view is.
    Vec2 shake;
};

// Marks an object as a UI element on the screen canvas: its position is the centre of the
// element in reference pixels (x right, y down from the top-left corner), `size` its extent.
class UiRect : public Component {
public:
    ZV_CLASS(UiRect)
    Vec2 size{100, 100};
    bool blocks_pointer = false;  // panels that must not let presses through
    // A panel that owns the screen while it shows (a death panel, a game-over screen, a
    // dialog): presses reach only its own controls and what draws above it, anywhere on the
    // screen. It takes presses like a blocking panel.
    bool modal = false;
};

}  // namespace zv
