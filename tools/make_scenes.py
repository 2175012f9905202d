#!/usr/bin/env python3
"""Writes Zorvatel's scene files: the menu, the nine flight scenes, the victory scene and the
include files that the flight scenes share.

    python3 tools/make_scenes.py           # writes scenes/*.json and scenes/shared/*.json
    python3 tools/make_scenes.py --check   # fails (exit 1) when a committed file is stale

The river of each level is drawn as a text map, scenes/levels/levelN.txt; this script checks
the map (bank edges that a resumed aircraft can clear, safe respawn points, fuel depots close
enough for the 10-second tank) and expands it into scenes/level_N.json. Python 3 standard
library only; the game reads the generated JSON, never this script.
"""
import argparse
import json
import os
import sys

import fairness
import places

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")

# The numbers the maps, this tool, the flight planner and the game's tests share.
with open(os.path.join(SCENES, "level_contract.json"), encoding="utf-8") as _f:
    CONTRACT = json.load(_f)

CHECKPOINTS = CONTRACT["checkpoints"]             # indices 0..37: bridges b1..b37 move the checkpoint
LAST_MOVING_BRIDGE = CONTRACT["bridges"]["last_moving_checkpoint"]
LAST_BRIDGE = CONTRACT["bridges"]["last"]         # b38..b50 take their number and move nothing
FINISH_BRIDGE_TAG = CONTRACT["finish_gate_tag"]   # the finish gate of the last level
LEVELS = CONTRACT["levels"]

# ---- JSON builders -----------------------------------------------------------------------------


def r(v):
    """Rounds a coordinate so that the files stay short and stable."""
    v = round(float(v), 4)
    return int(v) if v == int(v) else v


def obj(name, comps=(), children=(), pos=None, tag=None, active=True, rot=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [r(v) for v in pos]
    if rot is not None:
        o["rotation"] = [r(v) for v in rot]
    if scale is not None:
        o["scale"] = [r(v) for v in scale]
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def pic(name):
    return "sprites/%s.png" % name if name else ""


def sprite(name, size, color="#ffffff", order=0, tile=None):
    c = comp("SpriteRenderer", sprite=pic(name), color=color, size=[r(size[0]), r(size[1])],
             order=order)
    if tile:
        c["tile"] = tile  # the picture repeats every `tile` units, laid from the world's origin
    return c


# Collision layers: the river's things stay on layer 1, the default. What flies (the aircraft,
# its bullets, the collector behind it) is on layer 2 and meets layer 1 only: no contact handler
# reacts to another flier, so their pairs would make contacts for nothing.
FLIER = dict(category=2, mask=1)


def box(size, trigger=True, offset=None, layers=None):
    c = comp("BoxCollider", trigger=trigger, size=[r(size[0]), r(size[1])])
    if offset:
        c["offset"] = [r(offset[0]), r(offset[1])]
    if layers:
        c.update(layers)
    return c


def call(target, behaviour, method):
    return {"target": target, "behaviour": behaviour, "method": method}


# UI objects live on the 720 x 1280 canvas: position = centre in pixels, y down.
def ui(name, x, y, w, h, comps=(), children=(), active=True, blocks=False, modal=False):
    rect = comp("UiRect", size=[w, h])
    if blocks:
        rect["blocks_pointer"] = True
    if modal:  # owns the screen while shown: the HUD's buttons beside it take no press
        rect["modal"] = True
    return obj(name, [rect] + list(comps), children, pos=[x, y], active=active)


def image(name, color="#ffffff", order=20, fill=None):
    c = comp("Image", sprite=pic(name), color=color, order=order)
    if fill is not None:
        c["fill_amount"] = fill
    return c


def label(text, size=32, color="#ffffff", order=22, align="center"):
    return comp("TextLabel", text=text, color=color, font_size=size, align=align, order=order)


def text_ui(name, x, y, text, size=32, w=300, h=None, color="#ffffff", order=22, align="center",
            active=True):
    return ui(name, x, y, w, h or size + 12, [label(text, size, color, order, align)], active=active)


def icon_ui(name, x, y, w, h, picture, order=21, color="#ffffff"):
    return ui(name, x, y, w, h, [image(picture, color, order)])


def button(name, x, y, w, h, calls=(), tint="#3a7bd5", icon=None, text="", text_size=30,
           action="", order=20, active=True, extra=(), children=(), icon_size=None,
           presses=(), releases=(), focus=False, back=False):
    """A tinted button_base picture with an optional icon and caption, calling `calls` when
    clicked, `presses` when pressed and `releases` when the press ends. A `focus` button is one
    that keys and a gamepad reach on its screen; the `back` one is what Escape or B presses."""
    comps = [image("button_base", tint, order), comp("Button", on_click=list(calls))]
    if focus:
        comps[1]["focus"] = True
    if back:
        comps[1]["back"] = True
    if presses:
        comps[1]["on_press"] = list(presses)
    if releases:
        comps[1]["on_release"] = list(releases)
    if action:
        comps[1]["action"] = action
    kids = []
    if icon:
        s = icon_size or min(w, h) - 24
        dx = -(w / 2) + s / 2 + 14 if text else 0
        kids.append(icon_ui(name + "_icon", dx, 0, s, s, icon, order + 1))
    if text:
        # Beside an icon the caption has the room right of it, within the button.
        dx, room = ((s / 2 + 7), w - 34 - s) if icon else (0, w - 20)
        lines = text.count("\n") + 1
        kids.append(text_ui(name + "_caption", dx, 0, text, text_size, w=room, h=(text_size + 12) * lines,
                            order=order + 2))
    return ui(name, x, y, w, h, comps + list(extra), kids + list(children), active=active)


def hidden_label(name):
    """A text label that a behaviour writes and nobody sees (no UiRect: never drawn)."""
    return obj(name, [comp("TextLabel", text="")])


def write_json(path, data, written, one_line_objects=False):
    """Shared files are indented; a level's many river pieces take one line each."""
    if not one_line_objects:
        written[path] = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
        return
    parts = []
    for key, value in data.items():
        if key == "objects":
            lines = ",\n  ".join(json.dumps(o, ensure_ascii=False) for o in value)
            parts.append('"objects": [\n  %s\n ]' % lines)
        else:
            parts.append("%s: %s" % (json.dumps(key), json.dumps(value, indent=1, ensure_ascii=False)))
    written[path] = "{\n " + ",\n ".join(parts) + "\n}\n"


# ---- colours and draw orders -------------------------------------------------------------------

BLUE, GREEN, RED, ORANGE, GREY, GOLD = "#3a7bd5", "#3cae5a", "#d9534f", "#f08a30", "#7d8aa0", "#e8b923"
WATER = [0.18, 0.45, 0.75, 1]
CHECKPOINT_NAMES = ["checkpoint_%d" % i for i in range(CHECKPOINTS)]

# ---- the run state (menu and every flight scene) -----------------------------------------------


def run_state_include():
    """levelmanager and datacontroler: persistent, the copy a later load brings removes itself."""
    return {"objects": [
        obj("levelmanager", [comp("levelmanager", bridge_opened=[False] * CHECKPOINTS)]),
        obj("datacontroler", [comp("datacontroler", score=0, prent="",
                                   faketxt="datacontroler_faketxt", print="datacontroler_print")],
            [hidden_label("datacontroler_faketxt"), hidden_label("datacontroler_print")]),
    ]}


# ---- the flight world: camera, aircraft, followers, sounds -------------------------------------

START = tuple(CONTRACT["aircraft"]["start"])   # where the opening slide ends; '@' in every map
SLIDE_FROM = CONTRACT["aircraft"]["slide_from"]  # the aircraft enters from the right
GAUGE_Y = -0.8       # the fuel gauge under the aircraft (local)
NEEDLE_TRAVEL = 1.3  # full to empty: 10 s at the draining speed of 0.13 units per second
LOW_MARK = 0.39      # 3 s of needle above empty, when the tank's own warning sounds too
CAMERA_ABOVE = CONTRACT["camera"]["above"]
CAMERA_SIZE = CONTRACT["camera"]["size"]
CLIMB = CONTRACT["climb"]
COLLECTOR_BEHIND = 60

# What the player sees: 26 units of river (49.2 reference pixels a unit), the aircraft 4.1 units
# above the bottom edge so that it and its gauge stay clear of the controls. The camera follows
# 2.66 above the aircraft; its view is moved up from there by VIEW_OFFSET. Ahead of the nose lie
# 26 - 4.1 - 0.5 - 3.25 (the advert banner and the HUD row, 160 pixels) = 18.15 units: 2.6 s at
# the high climb.
VIEW_SIZE = CAMERA_SIZE               # half the visible height, units
AIRCRAFT_FROM_BOTTOM = CONTRACT["camera"]["aircraft_from_bottom"]
VIEW_OFFSET = VIEW_SIZE - AIRCRAFT_FROM_BOTTOM - CAMERA_ABOVE
VIEW_WIDTH = 2 * VIEW_SIZE * 720 / 1280
WATER_TILE = 2.0                      # units one copy of the water picture covers


def camera_object():
    # The river's surface: a picture repeated from the world's origin, so it moves with the
    # world, over the whole view (the camera carries it along), and over the five units more
    # above and below it that a tall phone (up to 2.4:1) shows.
    background = obj("background", [sprite("water_tile", (VIEW_WIDTH + 2, 2 * VIEW_SIZE + 10), order=-100,
                                           tile=WATER_TILE)], pos=[0, VIEW_OFFSET, 10])
    return obj("Main Camera", [comp("Camera", size=VIEW_SIZE, background=WATER, offset=[0, r(VIEW_OFFSET)]),
                               comp("followtheplayer", player="player", position=CHECKPOINT_NAMES),
                               # A crash's flash (on the HUD) and a short shake of the view; neither
                               # shows when the player turned them off (the settings' FLASH, SHAKE).
                               comp("crash_feedback", flash="crash_flash", camera="Main Camera")],
               [background], pos=[0, START[1] + CAMERA_ABOVE, -10], tag="MainCamera")


def aircraft_children():
    half = NEEDLE_TRAVEL / 2
    gun = lambda name, x, y, bullet: obj(name, [comp(
        "FireControler", fire_position=name, pullet=bullet, time_between_shots=0.25, player="player")],
        pos=[x, y])
    # Each shield carries the letter of its shop button, so it is told apart by more than colour.
    shield = lambda colour: obj("shield_" + colour, [sprite("shield_" + colour, (1.5, 1.5), order=11)], [
        obj("shield_%s_letter" % colour, [comp("TextLabel", text=SHIELD_LETTERS[colour], color="#ffffff",
                                                font_size=28, order=12)], pos=[0.62, 0.62])])
    return [
        obj("aircraft_shadow", [sprite("aircraft_shadow", (1, 1), "#ffffffaa", 9),
                                comp("NormalMove", player="player")], pos=[0.15, -0.15]),
        obj("propeller", [sprite("propeller", (0.35, 0.35), order=11), comp("marwa7a")], pos=[0, 0.48]),
        obj("muzzle", pos=[0, 0.6]),
        gun("gun_centre", 0, 0.55, "pullet"),
        gun("gun_right", 0.35, 0.25, "pulletR"),
        gun("gun_left", -0.35, 0.25, "pulletL"),
        shield("blue"), shield("red"), shield("yellow"),
        obj("fuel_gauge", [sprite("gauge", (1.517, 0.433), "#ffffffdd", 12)], pos=[0, GAUGE_Y]),
        obj("mark_full", pos=[half, GAUGE_Y]),
        obj("mark_low", pos=[-half + LOW_MARK, GAUGE_Y]),
        obj("mark_empty", pos=[-half, GAUGE_Y]),
        obj("fuel_needle", [sprite("needle", (0.06, 0.23), order=13),
                            comp("Bar", indexSpeed=0.13, position=["mark_full", "mark_low", "mark_empty"],
                                 fueling=False, barRun=False)], pos=[half, GAUGE_Y + 0.07]),
    ]


def aircraft_object():
    """The aircraft: crash handler first, then lives, steering and the other steering behaviours."""
    return obj("player", [
        comp("player_collider_death", player_death_effect="crash_flash",
             player_death_effect_copy="crash_explosion", player_position="aircraft_marker",
             panle="death_panel", resumebutton="resume_button", gameover="game_over_banner",
             gameovertxt="game_over_text"),
        comp("player", effect="death_explosion", position=CHECKPOINT_NAMES, position_num=CHECKPOINTS,
             sr="player", Game_over="game_over_screen", fuel_is_closed=False),
        comp("playermovement", joystick="steer_stick", X_runspeed=CLIMB["side"], y_runspeed=CLIMB["stick_up"],
             Normal_Move=CLIMB["own"], slow_move=CLIMB["stick_down"], pullet="muzzle", pulletPosition="muzzle"),
        comp("moveupautomatic"),
        comp("accelermeter", movespeed=13),
        comp("playerAnimate", speed=1.5),
        sprite("aircraft", (1, 1), order=10),
        box(CONTRACT["aircraft"]["box"], layers=FLIER),
        comp("RigidBody", mass=1),
    ], aircraft_children(), pos=[START[0] + SLIDE_FROM, START[1], 0], tag="player")


def named_sound(name, clip, volume=1.0, loop=False):
    return {"name": name, "clip": "sounds/%s.wav" % clip, "volume": volume, "pitch": 1, "loop": loop,
            "play_on_Awake": False, "mute": False}


def flight_world_include():
    return {"objects": [
        camera_object(),
        aircraft_object(),
        # Explosions of the crash-and-panel flow spawn where the aircraft was a frame ago, not where
        # the crash handler has just put it back.
        obj("aircraft_marker", [comp("Follow_THE_Player", target="player")], pos=[START[0], START[1]]),
        # Switches off ships, depots and bank pieces far behind; far enough that a respawn at the
        # last bridge or a resume 10 units back finds everything still in place.
        obj("collector", [comp("Camiramove", target="player"),
                          box((14, 1), offset=(0, -(COLLECTOR_BEHIND - 2)), layers=FLIER), comp("RigidBody"),
                          comp("collecter"), comp("c")], pos=[0, START[1] - 2]),
        obj("sound_table", [comp("AudioManager", sounds=[
            # The clips carry the mix (tools/audio_fx.py levels them alike): every volume is 1,
            # the volume the low-fuel alarm comes back at anyway.
            named_sound("explosion", "explosion"), named_sound("explosion_enemy", "explosion_enemy"),
            named_sound("fire", "fire"), named_sound("fuel", "fuel"),
            named_sound("fuel_low", "fuel_low"), named_sound("buble", "buble")])]),
    ]}


# ---- the HUD, controls and panels --------------------------------------------------------------


ADVERT_BANNER_BOTTOM = 100  # the banner advert covers the top 100 pixels of the screen
HUD_ROW = ADVERT_BANNER_BOTTOM + 30  # the middle of the HUD's one row, 60 pixels tall
HUD_BOTTOM = HUD_ROW + 30
HUD_STRIP = "#1b2433"
# The least a finger needs on a 360-pixel-wide phone (the canvas at half its size): 44 pixels
# there, and texts at least 12 pixels tall (tests/scenarios/readable_test.cpp measures both).
TOUCH = 88
LEAST_TEXT = 24
# The HUD's two buttons are too big for its row: they hang below it over the land beside the
# river, the settings button at the right end of the row, the video button under the cash.
SETTINGS_BUTTON = (670, ADVERT_BANNER_BOTTOM + 2 + TOUCH // 2)
VIDEO_BUTTON = (60, HUD_BOTTOM + 8 + TOUCH // 2)


def hud_labels():
    """One row under the advert banner, on an opaque strip so that no world shows under its text:
    hearts, cash (and, under it, the video that earns more), score, bridges and the level (each
    level scene adds its number), then the settings button. Each caption sits beside its value."""
    row = HUD_ROW
    return [
        icon_ui("hud_strip", 360, row, 720, HUD_BOTTOM - ADVERT_BANNER_BOTTOM, "", 18, HUD_STRIP),
        icon_ui("life_icon", 22, row, 36, 36, "icon_life"),
        text_ui("life_value", 58, row, "3", 30, w=32, align="left"),
        icon_ui("cash_icon", 96, row, 36, 36, "icon_cash"),
        text_ui("cash_value", 146, row, "0", 30, w=60, align="left"),
        button("video_button", VIDEO_BUTTON[0], VIDEO_BUTTON[1], TOUCH, TOUCH, [call("hud", "manager", "Add_dollar")],
               ORANGE, icon="icon_video", action="video"),
        text_ui("score_caption", 230, row, "SCORE", LEAST_TEXT, w=96, align="left"),
        text_ui("score_value", 330, row, "0", 28, w=100, align="left"),
        icon_ui("bridge_icon", 400, row, 36, 36, "icon_bridge"),
        text_ui("bridge_value", 444, row, "0", 28, w=44, align="left"),
        text_ui("level_caption", 516, row, "LEVEL", LEAST_TEXT, w=88, align="left"),
        # The tank's countdown keeps time here unseen: the gauge under the aircraft is the one
        # fuel display the player reads.
        ui("bar", 530, row, 2, 2, [image("fuel_bar", "#00000000", order=17), comp("fuel_timer", player="player",
                                  player2="aircraft_marker", death="crash_flash", death_copy="crash_explosion")]),
    ]


def level_number_label(number):
    """The level's number in the HUD row, under its caption."""
    return text_ui("level_value", 578, HUD_ROW, str(number), 28, w=32, order=22, align="left")


# What each shield keeps off, as the letter its button and the shield itself show beside the
# colour: blue the fuel running out, red the ships, yellow the black jets.
SHIELD_LETTERS = {"blue": "F", "red": "S", "yellow": "J"}


def run_score_objects(number):
    """The run's counts (run_tally) for level `number`, and the run's score on a tab that hangs
    under the HUD row over the land right of the river, beside the settings button: the run's
    total over every level flown, where the level's score starts again with each level."""
    tab_x, tab_top = 573, HUD_BOTTOM
    return [obj("run_tally", [comp("run_tally", score_txt="run_score_value", level=number)]),
            ui("run_score_tab", tab_x, tab_top + 42, 96, 84, [image("", HUD_STRIP, 18)], [
                text_ui("run_score_caption", 0, -20, "RUN", LEAST_TEXT, w=90, color="#9fb3c8"),
                text_ui("run_score_value", 0, 18, "0", 26, w=92)])]


def shop_buttons():
    """Shields (left, $2 each) and the four bought aircraft (right, $1 each), over the land beside
    the river (it is at most 6.5 units wide: pixels 200 to 520). Each has a shortcut key on the
    desktop, named by its action."""
    def priced(name, x, y, icon, price, target, behaviour, method, tint, shortcut, letter=None):
        kids = [icon_ui(name + "_icon", -8 if letter else 0, -14, 52, 52, icon, 21),
                text_ui(name + "_price", 0, 26, price, LEAST_TEXT, w=84, order=22)]
        if letter:
            kids.append(text_ui(name + "_letter", 28, -16, letter, LEAST_TEXT, w=28, order=22))
        return button(name, x, y, TOUCH, TOUCH, [call(target, behaviour, method)], tint, action=shortcut,
                      children=kids)
    step = TOUCH + 6
    # The shields start under the video button, the aircraft under the settings button.
    shields_top = VIDEO_BUTTON[1] + TOUCH // 2 + 6 + TOUCH // 2
    planes_top = SETTINGS_BUTTON[1] + TOUCH // 2 + 6 + TOUCH // 2
    shields = [priced("shield_%s_button" % c, 50, shields_top + step * i, "icon_shield_" + c, "$2",
                      "shield_shop", "shild", m, GREY, "shield_" + c, SHIELD_LETTERS[c])
               for i, (c, m) in enumerate([("blue", "buleShild"), ("red", "redShild"),
                                           ("yellow", "yellowShild")])]
    planes = [priced("flight_%d_button" % n, 670, planes_top + step * (n - 1), "icon_aircraft_%d" % n, "$1",
                     "hud_buttons", "buttons", "flight_%d" % n, GREY, "aircraft_%d" % n) for n in range(1, 5)]
    return shields + planes


def gun_button(name, x, y, size, tint, caption, bindings, extra=(), comps=None, ink="#ffffff"):
    """A fire button: its icon over a caption that says which gun it fires; `bindings` holds
    the calls made while it is pressed and when the press ends."""
    icon = int(size * 0.55)
    kids = [icon_ui(name + "_icon", 0, -size * 0.12, icon, icon, "icon_fire", 21, ink),
            text_ui(name + "_caption", 0, size * 0.32, caption, max(LEAST_TEXT, int(size * 0.17)), w=size - 8,
                    color=ink, order=22)]
    if comps is None:
        comps = [image("button_base", tint, 20), comp("Button", on_click=[],
                                                       on_press=list(bindings.get("presses", ())),
                                                       on_release=list(bindings.get("releases", ())))]
    return ui(name, x, y, size, size, comps + list(extra), kids)


def arrow(name, x, y, w, h, icon, tint):
    return button(name, x, y, w, h, [], tint, icon=icon, extra=[comp("joystic_handler")],
                  icon_size=min(w, h) - 30)


def controls():
    # The short-range guns fire while their button is held.
    guns = ("gun_centre", "gun_right", "gun_left")
    held = dict(presses=[call(g, "FireControler", "fire_down") for g in guns],
                releases=[call(g, "FireControler", "fire_up") for g in guns])
    return [
        # Beside the widest river, clear of where the aircraft and its gauge fly.
        ui("steer_stick", 110, 1108, 180, 180, [image("stick_base", "#ffffffcc", 20), comp("Stick")]),
        # Mode 1: arrow buttons, a small and a large short-range gun button.
        arrow("left", 250, 1280 - 4 - TOUCH // 2, 96, TOUCH, "icon_left", BLUE),
        arrow("down", 360, 1280 - 4 - TOUCH // 2, 96, TOUCH, "icon_down", BLUE),
        arrow("right", 470, 1280 - 4 - TOUCH // 2, 96, TOUCH, "icon_right", BLUE),
        arrow("left_big", 50, 820, 92, 200, "icon_left", "#3a7bd599"),
        arrow("right_big", 670, 820, 92, 200, "icon_right", "#3a7bd599"),
        # The large down arrow in the bottom right corner, under the main gun: above the small
        # arrows it lay under the aircraft's fuel gauge.
        arrow("down_big", 620, 1280 - 4 - TOUCH // 2, 150, TOUCH, "icon_down", "#3a7bd599"),
        # The side guns (orange, SIDE), beside the river and clear of the aircraft and its gauge.
        gun_button("fire", 150, 960, 96, ORANGE, "SIDE", held,
                   extra=[comp("Movement_mode1", right_small="right", left_small="left", down_small="down",
                               right_big="right_big", left_big="left_big", down_big="down_big")]),
        gun_button("firebig", 614, 978, 112, ORANGE, "SIDE", held, extra=[comp("shooooot", waiting=0.2)]),
        # Mode 2: one more fire button; while it is shown every press launches a short-range volley.
        button("fire_mode2", 614, 966, 128, 128, [], "#f08a30cc", text="VOLLEY", text_size=LEAST_TEXT,
               children=[obj("launcher", [comp("fire", bullet="pulletM", position="muzzle",
                                                 pulletspeed=500)])]),
        # The main weapon, in both modes (Space or the gamepad's A press it too).
        # The main gun: its base takes the colour of the aircraft flown (white for the standard one).
        gun_button("shoot_button", 630, 1112, 150, None, "GUN", {}, ink=RED,
                   comps=[sprite("button_base", (150, 150), "#ffffff", 20), comp("Button", action="fire"),
                          comp("shoot", pullet="bullet", pulletPosition="muzzle", aircraft="player")]),
        # The drag-anywhere stick shows its base and knob while a finger is down.
        ui("touch_base", 360, 1000, 150, 150, [sprite("touch_base", (150, 150), "#ffffff88", 24)]),
        ui("touch_knob", 360, 1000, 70, 70, [sprite("touch_knob", (70, 70), "#ffffffaa", 25)]),
        obj("touch_stick", [comp("joystick", player="player", speed=10, slowSpeed=5, circle="touch_knob",
                                 big_circle="touch_base")]),
    ]


# The settings menu: a panel over the dimmed, paused game. Its control-mode entries sit side by
# side (the mode in use is green), then RESUME, the player's settings, and QUIT GAME beside the
# button that forgets the control mode.
MENU_PANEL = (360, 739, 620, 1074)           # centre and size, reference pixels (under the settings button)
MENU_MODES_Y, MENU_RESUME_Y, MENU_QUIT_Y = 390, 484, 1212
MENU_QUIT_X, MENU_RESET_X = 210, 505
# music, effects, sound, adverts, full screen, flash, larger text
MENU_ROWS_Y = tuple(578 + 90 * i for i in range(7))


VALUE_LABELS = {"flash_and_shake": "flash_value"}


def settings_rows(parent_y, rows_y=MENU_ROWS_Y, parent_x=360):
    """The player's settings, as children of an object at (`parent_x`, `parent_y`) (in flight
    the QUIT GAME entry, so they come and go with it): a caption, and either - value + or one
    button that shows the value and switches it."""
    target = "player_settings"
    rows = []
    for y, caption, key, kind in zip(rows_y,
                                     ("MUSIC", "EFFECTS", "SOUND", "ADVERTS", "FULL SCREEN", "FLASH, SHAKE",
                                      "LARGER TEXT"),
                                     ("music", "effects", "sound", "adverts", "fullscreen", "flash_and_shake",
                                      "larger_text"),
                                     ("volume", "volume", "switch", "switch", "switch", "switch", "switch")):
        dy, px = y - parent_y, parent_x
        rows.append(text_ui("menu_%s_caption" % key, 212 - px, dy, caption, 28, w=240, order=47, align="left"))
        if kind == "volume":
            rows += [
                button("menu_%s_down" % key, 400 - px, dy, TOUCH, TOUCH, [call(target, target, key + "_down")], BLUE,
                       text="-", text_size=40, order=45, focus=True),
                text_ui("%s_value" % key, 500 - px, dy, "", 30, w=110, order=47),
                button("menu_%s_up" % key, 600 - px, dy, TOUCH, TOUCH, [call(target, target, key + "_up")], BLUE,
                       text="+", text_size=40, order=45, focus=True)]
        else:
            rows.append(button("menu_%s" % key, 500 - px, dy, 288, TOUCH, [call(target, target, key)], GREY,
                               order=45, focus=True,
                               children=[text_ui(VALUE_LABELS.get(key, key + "_value"), 0, 0, "", 30, w=240,
                                                 order=47)]))
    return rows


def settings_menu():
    entry = lambda name, x, y, w, text, calls, tint, kids=(), back=False: button(
        name, x, y, w, 90, calls, tint, text=text, text_size=34, order=45, active=False,
        children=kids, focus=True, back=back)
    target = "settings_menu_controler"
    px, py, pw, ph = MENU_PANEL
    mode1_x, mode2_x = 225, 495
    # The dimmed game and the panel come with the first entry and go with it, last. The dim
    # leaves the HUD row and the settings button hanging below it alone: that button closes the
    # menu again. One piece beside the button, one under it.
    settings_left = SETTINGS_BUTTON[0] - TOUCH // 2
    settings_bottom = SETTINGS_BUTTON[1] + TOUCH // 2
    dim_h = 1280 - settings_bottom
    backdrop = [
        ui("menu_dim", 360 - mode1_x, settings_bottom + dim_h / 2 - MENU_MODES_Y, 720, dim_h,
           [image("", "#0a101cb0", 41)], blocks=True),
        ui("menu_dim_top", settings_left / 2 - mode1_x, (HUD_BOTTOM + settings_bottom) / 2 - MENU_MODES_Y,
           settings_left, settings_bottom - HUD_BOTTOM, [image("", "#0a101cb0", 41)], blocks=True),
        ui("menu_panel", px - mode1_x, py - MENU_MODES_Y, pw, ph, [image("panel", order=42)], [
            text_ui("menu_title", 0, -ph / 2 + 60, "SETTINGS", 52, w=pw - 40, order=43),
            text_ui("menu_modes_caption", 0, MENU_MODES_Y - 58 - py, "CONTROLS", 24, w=pw - 40, order=43)]),
    ]
    return [
        button("settings_button", SETTINGS_BUTTON[0], SETTINGS_BUTTON[1], TOUCH, TOUCH, [call(target, target, "settingsmenu")], GREY,
               icon="icon_settings", action="settings"),
        entry("menu_mode1", mode1_x, MENU_MODES_Y, 260, "BUTTONS", [call(target, target, "mode_1")], BLUE, backdrop),
        entry("menu_mode2", mode2_x, MENU_MODES_Y, 260, "TILT", [call(target, target, "mode_2")], BLUE),
        entry("menu_resume", 360, MENU_RESUME_Y, 380, "RESUME", [call(target, target, "resume_game")], GREEN,
              back=True),
        entry("menu_quit", MENU_QUIT_X, MENU_QUIT_Y, 280, "QUIT GAME", [call("quit_asker", "quit_question", "ask")],
              RED, settings_rows(MENU_QUIT_Y, parent_x=MENU_QUIT_X) + [
            button("menu_reset", MENU_RESET_X - MENU_QUIT_X, 0, 290, TOUCH, [call("level_fader", "fader", "RESET")],
                   GREY, text="FORGET THE MODE:\nTILT AT START", text_size=LEAST_TEXT, order=45, focus=True)]),
        obj(target, [comp(target, mode1="menu_mode1", mode2="menu_mode2", resume="menu_resume",
                          quit="menu_quit", right="right", left="left", down="down", leftbig="left_big",
                          rightbig="right_big", downbig="down_big", fire="fire", firebig="firebig",
                          fire_mode2="fire_mode2", settings="settings_button",
                          # Set here as well as at its first tick: the persistent jotsyick applies
                          # the stored mode before the first ticks of this scene run.
                          panle="player")]),
        obj("player_settings", [comp("player_settings", music_value="music_value", effects_value="effects_value",
                                     sound_value="sound_value", adverts_value="adverts_value",
                                     fullscreen_value="fullscreen_value", flash_value="flash_value",
                                     larger_text_value="larger_text_value", mode1_entry="menu_mode1",
                                     mode2_entry="menu_mode2", chosen_tint=GREEN, other_tint=BLUE)]),
        obj("control_mode_at_start", [comp("jotsyick", settings=target)]),
    ]


def panel(name, title, kids, active=False, h=720, order=40):
    return ui(name, 360, 640, 560, h, [image("panel", order=order)],
              [text_ui(name + "_title", 0, -h / 2 + 70, title, 52, w=520, order=order + 2)] + kids,
              active=active, blocks=True, modal=True)


PANEL_SCENE_VALUES = dict(player="player", mode1="menu_mode1", mode2="menu_mode2", Resume="menu_resume",
                          Quit="menu_quit", allthepanle="player")


def restart_calls(panel_object):
    return [call("player", "player_collider_death", "reset"), call("hud_buttons", "buttons", "restart"),
            call(panel_object, "panle", "restart")]


def menu_calls(panel_object):
    return [call(panel_object, "panle", "restart"), call("hud_buttons", "buttons", "scene0")]


def run_summary_box(prefix, x, y, order):
    """The end of a run told (run_summary), in three lines: its score (and NEW BEST when it is
    one), the levels, bridges and cash it reached, the best run. Its first showing ends the run."""
    n = lambda part: "%s_%s" % (prefix, part)
    return ui(n("summary"), x, y, 520, 125, [image("", "#1b2433", order),
                                              comp("run_summary", score_txt=n("run_score"), reached_txt=n("reached"),
                                                   best_txt=n("best_run"), new_best=n("new_best"))], [
        text_ui(n("run_score_caption"), -170, -38, "RUN SCORE", LEAST_TEXT, w=160, color="#9fb3c8",
                order=order + 1, align="left"),
        text_ui(n("run_score"), 20, -38, "0", 36, w=150, order=order + 1, align="left"),
        text_ui(n("reached"), 0, 6, "", LEAST_TEXT, w=510, order=order + 1),
        text_ui(n("best_run"), 0, 42, "", LEAST_TEXT, w=480, color="#ffd75e", order=order + 1),
        ui(n("new_best"), 185, -38, 140, 40, [image("button_base", ORANGE, order + 2)],
           [text_ui(n("new_best_text"), 0, 0, "NEW BEST", LEAST_TEXT, w=132, order=order + 3)], active=False)])


def best_runs_board_objects(owner):
    """The table of the ten best runs (best_runs_board on `owner`), a modal panel over every other
    one: a line a run, best first, and over them the name editor for a run that has just made the
    table (three letters turned by their up and down buttons; OK keeps the name, and so does
    CLOSE)."""
    calls = lambda method: [call(owner, "best_runs_board", method)]
    def letter(i, x):
        return [button("name_up_%d" % i, x, -60, TOUCH, TOUCH, calls("up_%d" % i), BLUE, icon="icon_up", order=73,
                       focus=True),
                text_ui("name_letter_%d" % i, x, 22, "Y", 52, w=TOUCH, order=74),
                button("name_down_%d" % i, x, 104, TOUCH, TOUCH, calls("down_%d" % i), BLUE, icon="icon_down",
                       order=73, focus=True)]
    entry = ui("name_entry", 0, -280, 600, 300, [image("", "#1b2433", 72)], [
        text_ui("name_entry_caption", 0, -125, "IN THE TABLE! YOUR NAME:", 24, w=560, color="#ffd75e", order=74),
        ] + letter(1, -190) + letter(2, -90) + letter(3, 10) + [
        button("name_ok", 180, 22, 150, 100, calls("keep_name"), GREEN, text="OK", text_size=40, order=73,
               focus=True)], active=False)
    rows = [text_ui("best_run_row_%d" % (i + 1), 0, -90 + 48 * i, "", 24, w=640, order=72) for i in range(10)]
    # A full-screen dim under the board: nothing of the screen beneath shows through or takes a press.
    board = ui("best_runs_panel", 360, 640, 720, 1280, [image("", "#0a101cf4", 69)], [
        ui("best_runs_frame", 0, 20, 660, 1040, [image("panel", order=70)], [
            text_ui("best_runs_title", 0, -470, "BEST RUNS", 52, w=600, order=72),
            entry] + rows + [
            text_ui("best_runs_empty", 0, 0, "No runs yet: play one!", 30, w=600, order=72),
            button("best_runs_close", 0, 430, 300, 100, calls("close"), GREY, text="CLOSE", text_size=36,
                   order=72, focus=True, back=True)])], active=False, blocks=True, modal=True)
    board_values = dict(panel="best_runs_panel", rows=["best_run_row_%d" % (i + 1) for i in range(10)],
                        empty_note="best_runs_empty", name_entry="name_entry",
                        letters=["name_letter_%d" % i for i in (1, 2, 3)])
    return [board, obj(owner, [comp("best_runs_board", **board_values)])]


def best_runs_button(name, x, y, owner, order, w=300, h=TOUCH):
    return button(name, x, y, w, h, [call(owner, "best_runs_board", "open")], GOLD, text="BEST RUNS",
                  text_size=30, order=order, focus=True)


def panels():
    b = lambda name, y, text, calls, tint, order=42, children=(), back=False: button(
        name, 0, y, 400, 100, calls, tint, text=text, text_size=36, order=order, children=children,
        focus=True, back=back)
    # The lives left belong to the resume button: on game over both go, and only "GAME OVER"
    # and "No lives left" show where they were.
    lives_left = [text_ui("resumes_caption", -60, -130, "LIVES LEFT", 28, w=300, order=42),
                  text_ui("resumes_value", 130, -130, " 3", 40, w=80, order=42)]
    death = panel("death_panel", "CRASHED!", [
        b("resume_button", -60, "RESUME", [call("death_panel", "panle", "resume")], GREEN,
          children=lives_left),
        b("restart_button", 70, "RESTART", restart_calls("death_panel"), BLUE),
        b("death_menu_button", 200, "MENU", menu_calls("death_panel"), GREY),
        ui("game_over_banner", 0, -60, 520, 130, [image("banner", RED, 43)],
           [text_ui("game_over_banner_text", 0, 0, "GAME OVER", 56, w=500, order=44),
            # Shown with the banner, between it and the panel's title: the run told.
            run_summary_box("death", 0, -126, 45),
            best_runs_button("death_best_runs", 0, 360, "runs_board", 44)]),
        text_ui("game_over_text", 0, 0, "No lives left", LEAST_TEXT, w=500, order=46),
        hidden_label("score_label"), hidden_label("highscore_label"), hidden_label("gameover_score_label"),
    ])
    death["components"].append(comp("panle", **PANEL_SCENE_VALUES))
    # Everything on a panel draws above its backdrop: a backdrop over a button takes its presses.
    game_over = panel("game_over_screen", "GAME OVER", [
        text_ui("game_over_hint", 0, -170, "No lives left", 32, w=500, order=48),
        b("game_over_restart", -30, "RESTART", [call("player", "player", "gameover")]
          + restart_calls("restart_helper"), BLUE, order=48),
        b("game_over_menu", 100, "MENU", menu_calls("restart_helper"), GREY, order=48),
        run_summary_box("game_over", 0, 216, 48),  # its score clear of MENU with LARGER TEXT too
        best_runs_button("game_over_best_runs", 0, 322, "runs_board", 48),
    ], order=46, h=760)
    offer = panel("cash_offer", "NOT ENOUGH CASH", [
        text_ui("cash_offer_text", 0, -150, "Watch a video for $1?", 32, w=500, order=42),
        b("cash_yes", -20, "YES", [call("hud_buttons", "buttons", "yes")], GREEN),
        b("cash_no", 110, "NO", [call("hud_buttons", "buttons", "no")], RED, back=True),
    ], h=560)
    video = panel("cash_video", "FREE CASH", [
        text_ui("cash_video_text", 0, -150, "One video, one more $1", 32, w=500, order=42),
        b("cash_watch", -20, "WATCH VIDEO", [call("hud", "manager", "Add_dollar")], ORANGE),
        b("cash_close", 110, "CLOSE", [call("hud_buttons", "buttons", "no")], GREY, back=True),
    ], h=560)
    return [death, game_over, offer, video]


def quit_question(yes_calls):
    """The question before leaving: a full-screen dim (nothing beneath takes a press, the HUD's
    settings button included) with QUIT? and YES / NO. NO comes first in the file, so the focus
    of keys and pads starts on it; Escape or B press it too."""
    asker = "quit_asker"
    no_calls = [call(asker, "quit_question", "no")]
    question = ui("quit_question", 360, 640, 720, 1280, [image("", "#0a101cc0", 60)], [
        ui("quit_panel", 0, 0, 480, 360, [image("panel", order=61)], [
            text_ui("quit_title", 0, -100, "QUIT?", 56, w=440, order=63),
            button("quit_no", 110, 60, 180, 100, no_calls, GREEN, text="NO", text_size=40, order=62,
                   focus=True, back=True),
            button("quit_yes", -110, 60, 180, 100, yes_calls, RED, text="YES", text_size=40, order=62,
                   focus=True)], blocks=True)], active=False, blocks=True, modal=True)
    return [question, obj(asker, [comp("quit_question", question="quit_question")])]


def hud_include():
    objects = hud_labels() + shop_buttons() + controls() + settings_menu() + best_runs_board_objects("runs_board") + [
        ui("start_button", 360, 700, 320, 130, [image("button_base", GREEN, 30),
                                                comp("Button", on_click=[call("start_control", "start", "start_")],
                                                     focus=True)],
           [icon_ui("start_button_icon", -100, 0, 90, 90, "icon_play", 31),
            text_ui("start_button_caption", 40, 0, "START", 48, w=200, order=32),
            text_ui("start_hint", 0, 110, "then steer: stick, arrows, keys or tilt", 24, w=500, order=32)]),
        ui("level_banner", 360, 380, 640, 160, [image("banner", order=50)],
           [text_ui("banner_caption", -50, -28, "LEVEL", 52, w=240, order=51),
            text_ui("banner_number", 120, -28, "", 56, w=100, order=51),
            text_ui("banner_place", 0, 34, "", 30, w=440, order=51)], active=False),
        ui("crash_flash", 360, 640, 720, 1280, [image("", "#ff502070", 35), comp("deatheffect")]),
        # Over the aircraft while it waits to fly again: what to press, in the device's words, at a
        # size that keeps the longest fire key it names ("PRESS BACKSPACE") clear of the side guns.
        ui("start_prompt", 360, 975, 324, 60, [image("", "#0a101cc0", 33), label("TAP TO FLY", 30, order=34),
                                              comp("start_prompt")]),
    ] + panels() + quit_question([call("settings_menu_controler", "settings_menu_controler", "Quit")]) + replay_bar() + [
        obj("hud", [comp("manager", life_txt="life_value", score_txt="score_value", dollar_txt="cash_value",
                         bridge_txt="bridge_value", life=3, anim="hud", panle_1="cash_offer",
                         panle_2="cash_video"), comp("Animator")]),
        obj("gameconroller_labels", [comp("gameconroller", scoretxt="score_label", lifetxt="resumes_value",
                                          highscoretxt="highscore_label",
                                          gameoverscoretxt="gameover_score_label")]),
        obj("shield_shop", [comp("shild", blue_btn="shield_blue_button", red_btn="shield_red_button",
                                 yellow_btn="shield_yellow_button", bule_shiled="shield_blue",
                                 red_shiled="shield_red", yellow_shiled="shield_yellow", shield_time=8)]),
        obj("hud_buttons", [comp("buttons")]),
        obj("start_control", [comp("start", start_button="start_button")]),
        obj("level_fader", [comp("fader", leveltxt="banner_number", faaader="level_banner", placetxt="banner_place",
                                 places=[places.place_of(n)["name"] for n in range(1, CONTRACT["levels"] + 1)])]),
        obj("restart_helper", [comp("panle", **PANEL_SCENE_VALUES)]),
        obj("banner_ads", [comp("bunnerads")]),
    ]
    return {"objects": objects}


# ---- bullets and effects (templates shared by the flight scenes) -------------------------------


def effect_template(name, picture, size, behaviour, order=15):
    return obj(name, [sprite(picture, size, order=order), comp(behaviour)])


def short_bullet(name, behaviour, **fields):
    return obj(name, [sprite("short_bullet", (0.25, 0.25), "#ffe27a", 8), box((0.25, 0.25), layers=FLIER),
                      comp("RigidBody"), comp(behaviour, distroyEffect="small_blast", **fields)], tag="short")


MAIN_BULLET = CONTRACT["main_bullet"]


def effects_include():
    return {"templates": {
        "bullet": obj("bullet", [sprite("bullet", MAIN_BULLET["box"], order=8), box(MAIN_BULLET["box"], layers=FLIER), comp("RigidBody"),
                                 comp("pullit", speed=MAIN_BULLET["speed"], lifetime=MAIN_BULLET["lifetime"], ship_distroy_effect="wreck",
                                      wall_level_effect="wall_blast", fuel_death_effect="fuel_blast",
                                      covered_top=CONTRACT["hud"]["top_pixels"])],
                      tag="bullit"),
        "pullet": short_bullet("pullet", "pullet", pulletSpeed=9),
        "pulletR": short_bullet("pulletR", "pullet1", pulletSpeed=9, direction=3),
        "pulletL": short_bullet("pulletL", "pullet1", pulletSpeed=9, direction=3),
        "pulletM": short_bullet("pulletM", "pullet", pulletSpeed=0),
        "death_explosion": effect_template("death_explosion", "explosion_2", (1.8, 1.8), "deatheffect"),
        "crash_explosion": effect_template("crash_explosion", "explosion_3", (1.8, 1.8), "deatheffect"),
        "wreck": effect_template("wreck", "wreck", (1.2, 1.2), "ship_death_effect"),
        "wall_blast": effect_template("wall_blast", "explosion_1", (3.0, 1.6), "wall_level_death_effect"),
        "fuel_blast": effect_template("fuel_blast", "fuel_explosion", (1.4, 1.4), "fuel_death_effect"),
        "small_blast": effect_template("small_blast", "explosion_4", (0.8, 0.8), "effect"),
        "bridge_blast": effect_template("bridge_blast", "explosion", (2.4, 1.4), "wall_level_death_effect"),
    }}


# ---- level maps ---------------------------------------------------------------------------------

COLS = CONTRACT["map"]["columns"]
CELL = CONTRACT["map"]["cell"]   # column width in world units; a map row is 1 unit of river
WATERLIKE = set(".@=WGBFSHPKM()")
LEGEND = set("#") | WATERLIKE
CRAFT = {  # map letter: (kind, tag, picture, patrol behaviour, speed factor, half width)
    "S": ("ship", "ship", "ship", "ship", 1.0, 0.64),
    "H": ("heli", "plan", "helicopter", "hilokoptar", 1.2, 0.63),
    "P": ("plane", "plan", "plan", "hilokoptar", 1.4, 0.5),
    "K": ("jet", "blackplane", "blackplane", "ship", 1.8, 0.5),
    "M": ("mine", "1", "block", "ship", 0.6, 0.25),
}
# Rows from one depot to the next: a depot leaves the top-up in the tank, which carries the
# aircraft this far at the slowest climb, with 4 rows (over a second) to spare.
SLOWEST_CLIMB = CLIMB["slow"] + CLIMB["own"] + CLIMB["stick_down"]
# Half width and height of each craft's collider as the scene builds it (scale included).
CRAFT_SIZE = {"S": (0.6, 0.5), "H": (0.56, 0.55), "P": (0.41, 0.81), "K": (0.4, 0.79), "M": (0.31, 0.62)}
# The pictures' sizes before the craft's scale: drawn a little larger than their colliders, so
# that each reads at the view's scale (tools/threat_sizes_test.py measures them on screen).
THREAT_LOOK = {"S": (0.9, 1.1), "H": (0.7, 0.85), "P": (0.56, 0.56), "K": (0.66, 0.66), "M": (0.42, 0.42)}
BLOCK_FRAME = 0.07        # units of frame round a river block, in its place's colour
MAX_DEPOT_GAP = int(CONTRACT["tank"]["depot_top_up"] * SLOWEST_CLIMB - 4)


def col_x(c):
    return (c - (COLS - 1) / 2) * CELL


class MapError(Exception):
    pass


def read_map(path):
    settings, rows, in_map = {}, [], False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if in_map:
                if not line.strip():
                    continue
                if len(line) != COLS or any(ch not in LEGEND for ch in line):
                    raise MapError("%s:%d: a map row has %d cells of the legend" % (path, number, COLS))
                rows.append(line)
            elif line.startswith(";") or not line.strip():
                continue
            elif line.strip() == "map:":
                in_map = True
            else:
                key, _, value = line.partition(":")
                value = value.split(";")[0].strip()
                if key.strip() == "hint":   # "hint: ROW TEXT", a hint drawn on the river
                    row, _, words = value.partition(" ")
                    settings.setdefault("hints", []).append((int(row), words.strip()))
                else:
                    settings[key.strip()] = value
    rows.reverse()  # row 0 is the bottom of the level
    return settings, rows


def runs(row, pred):
    out, c = [], 0
    while c < COLS:
        if pred(row[c]):
            start = c
            while c < COLS and pred(row[c]):
                c += 1
            out.append((start, c))
        else:
            c += 1
    return out


def land_runs(row):
    return runs(row, lambda ch: ch == "#")


def banks(row):
    """(first water column, one past the last water column); (COLS, COLS) for a row of land."""
    water = [c for c in range(COLS) if row[c] != "#"]
    return (water[0], water[-1] + 1) if water else (COLS, COLS)


def islands(row):
    lo, hi = banks(row)
    return [(a, b) for a, b in land_runs(row) if a > lo and b < hi]


def island_stretches(rows):
    """((first column, one past the last), first row, last row) for every run of rows in which
    an island keeps exactly the same extent."""
    out, open_runs = [], {}
    for y, row in enumerate(rows):
        now = set(islands(row))
        for extent in list(open_runs):
            if extent not in now:
                out.append((extent, open_runs.pop(extent), y - 1))
        for extent in now:
            open_runs.setdefault(extent, y)
    out += [(extent, start, len(rows) - 1) for extent, start in open_runs.items()]
    return sorted(out, key=lambda s: (s[1], s[0]))


def check_map(name, rows):
    for y in range(1, len(rows)):
        (a0, b0), (a1, b1) = banks(rows[y - 1]), banks(rows[y])
        if a1 == COLS or a0 == COLS:
            continue
        if abs(a1 - a0) > 1 or abs(b1 - b0) > 1:
            raise MapError("%s: row %d: a bank edge moves by more than one cell" % (name, y))
        for ia, ib in islands(rows[y]):
            below = [i for i in islands(rows[y - 1]) if i[0] < ib and ia < i[1]]
            for ja, jb in below:
                if abs(ja - ia) > 1 or abs(jb - ib) > 1:
                    raise MapError("%s: row %d: an island edge moves by more than one cell" % (name, y))
            if not below:  # an island bottom: the crash handler puts the aircraft 10 back at x = 0
                for yy in range(max(0, y - 11), y):
                    if rows[yy][COLS // 2] not in ".@":
                        raise MapError("%s: row %d: x = 0 must be open water for 11 rows below an island"
                                       % (name, y))
        if not any(ch != "#" for ch in rows[y]):
            for yy in range(max(0, y - 11), y):
                if rows[yy][COLS // 2] not in ".@":
                    raise MapError("%s: row %d: x = 0 must be open water below the closing land" % (name, y))
    for y, row in enumerate(rows):
        for ch, col in (("(", 8), (")", 6)):  # the piers send the aircraft 3 back to x = 1 or x = 0
            if ch in row:
                for yy in range(max(0, y - 3), y + 1):
                    if rows[yy][col] not in ".@":
                        raise MapError("%s: row %d: a pier needs open water at x = %s" % (name, y, col_x(col)))
        for ch in "=WG":
            if ch in row:
                lo, hi = banks(row)
                if any(row[c] != ch for c in range(lo, hi)):
                    raise MapError("%s: row %d: a bridge or wall spans the whole river" % (name, y))
    if len(rows) < 3 or rows[2][COLS // 2] != "@" or sum(r.count("@") for r in rows) != 1:
        raise MapError("%s: '@' (the start) is the middle cell of the third row from the bottom" % name)
    col = COLS // 2 + int(SLIDE_FROM / CELL)
    if any(rows[y][col] not in ".@" for y in range(1, 4)):
        raise MapError("%s: the aircraft slides in from x = %s: keep it open" % (name, SLIDE_FROM))


KNOBS = ("speed", "width", "enemies", "depot_gap", "blocks", "jets")


def measure_knobs(name, settings, rows):
    """The difficulty knobs that the map's header states, measured on the map itself: a map
    that says one thing and draws another is refused."""
    missing = [k for k in KNOBS if k not in settings]
    if missing:
        raise MapError("%s: the header states no %s" % (name, ", ".join(missing)))
    end = max([y for y, row in enumerate(rows) if "W" in row or "G" in row] or [len(rows) - 1])
    river = [rows[y] for y in range(end + 1)]
    spans = [(hi - lo) * CELL for lo, hi in map(banks, river) if lo < COLS]
    measured = {
        "width": min(spans),
        "enemies": sum(sum(ch in CRAFT for ch in row) for row in river),
        "depot_gap": max(depot_gaps(rows)[0]),
        "blocks": sum(len(runs(row, lambda ch: ch == "B")) for row in river),
        "jets": sum(row.count("K") for row in river),
    }
    stated = {k: float(settings[k]) for k in KNOBS}
    if measured["width"] + 1e-6 < stated["width"]:
        raise MapError("%s: the river narrows to %.1f units, the header says %g" % (name, measured["width"], stated["width"]))
    if measured["depot_gap"] > stated["depot_gap"]:
        raise MapError("%s: %d rows without a depot, the header says %g" % (name, measured["depot_gap"], stated["depot_gap"]))
    for k in ("enemies", "blocks", "jets"):
        if measured[k] != stated[k]:
            raise MapError("%s: the map has %d %s, the header says %g" % (name, measured[k], k, stated[k]))
    climb = CLIMB["automatic"] + CLIMB["own"]
    return dict(measured, speed=stated["speed"], seconds=(end - START[1]) / climb)


def depot_gaps(rows):
    """Rows of river from the start to the first depot, between depots, and to the level's end."""
    depots = [y for y, row in enumerate(rows) if "F" in row]
    end = [y for y, row in enumerate(rows) if "W" in row or "G" in row][:1]
    points = [START[1]] + depots + end
    return [b - a for a, b in zip(points, points[1:])], depots


class Level:
    """Expands one map into scene objects."""

    def __init__(self, number, settings, rows, first_bridge):
        self.number, self.rows, self.objects = number, rows, []
        self.speed = float(settings.get("speed", "1"))
        self.next_bridge = first_bridge
        self.checkpoints = {}
        self.counter = 0

    def uid(self, kind):
        self.counter += 1
        return "%s_%d" % (kind, self.counter)

    def add(self, o):
        self.objects.append(o)

    # -- land ---------------------------------------------------------------------------------
    def land_layer(self):
        """One tile layer draws every bank and island (beyond the map's ends its rows repeat), in
        the pictures of the level's place."""
        rows = ["".join("#" if ch == "#" else "." for ch in row) for row in self.rows]
        place = places.place_of(self.number)
        land = lambda kind: pic(places.land_picture(place, kind))
        return obj("land", [comp("TileLayer", rows=rows, land="#", cell=[CELL, 1], land_sprite=land("land_tile"),
                                 land_period=1, shore_sprite=land("bank_edge"), shore_width=0.5,
                                 shore_inset=0.15, corner_sprite=land("bank_corner"), order=0)], pos=[0, 0])

    def water_tint(self):
        """The place's colour laid over the river (under the land and everything on the water),
        from below the start to beyond the level's end."""
        tint = places.place_of(self.number)["water"]
        length = len(self.rows) + 2 * VIEW_SIZE + 10
        return obj("water_tint", [sprite("", (VIEW_WIDTH + 16, length), tint, order=-90)],
                   pos=[0, len(self.rows) / 2])

    def collider(self, tag, x0, x1, y0, y1):
        self.add(obj(self.uid("edge_" + tag), [box((x1 - x0, y1 - y0))],
                     pos=[(x0 + x1) / 2, (y0 + y1) / 2], tag=tag))

    def build_land(self):
        rows = self.rows
        self.add(self.water_tint())
        self.add(self.land_layer())
        # Bank colliders, one per stretch of unchanged edge: the left bank pushes a resumed aircraft
        # 1 to the right ("wall"), the right bank 1 to the left ("wall_r").
        for side, tag in ((0, "wall"), (1, "wall_r")):
            y = 0
            while y < len(rows):
                edge = banks(rows[y])[side]
                start = y
                while y < len(rows) and banks(rows[y])[side] == edge and edge != COLS:
                    y += 1
                if edge == COLS:  # closing land: back 10 units at x = 0
                    if side == 0:
                        self.collider("middle", -5, 5, y - 0.5, y + 0.5)
                    y += 1
                    continue
                x = col_x(edge) - CELL / 2 if side == 0 else col_x(edge - 1) + CELL / 2
                x0, x1 = (-6, x) if side == 0 else (x, 6)
                self.collider(tag, x0, x1, start - 0.5, y - 0.5)
        # Islands: the left half pushes 0.5 left ("M_R"), the right half 1 right ("wall"), one
        # pair of boxes per stretch of unchanged island; a strip that hangs below each bottom sends
        # the aircraft 10 back at x = 0 ("middle").
        for (a, b), y0, y1 in island_stretches(rows):
            x0, x1 = col_x(a) - CELL / 2, col_x(b - 1) + CELL / 2
            mid = (x0 + x1) / 2
            self.collider("M_R", x0, mid, y0 - 0.5, y1 + 0.5)
            self.collider("wall", mid, x1, y0 - 0.5, y1 + 0.5)
        for y, row in enumerate(rows):
            for a, b in islands(row):
                x0, x1 = col_x(a) - CELL / 2, col_x(b - 1) + CELL / 2
                below = islands(rows[y - 1]) if y else []
                if not any(i[0] < b and a < i[1] for i in below):
                    self.collider("middle", x0, x1, y - 0.8, y - 0.45)

    # -- things on the water -------------------------------------------------------------------
    def build_row_things(self, y, row):
        lo, hi = banks(row)
        span = (col_x(lo) - CELL / 2, col_x(hi - 1) + CELL / 2) if lo < COLS else (0, 0)
        width, centre = span[1] - span[0], (span[0] + span[1]) / 2
        if "=" in row:
            self.bridge(y, centre, width)
        if "W" in row:
            tag = "levelwall%d" % self.number
            self.add(obj(self.uid("level_wall"), [sprite("levelwall", (width + 0.6, 1.0), order=4),
                                                  box((width, 0.8))], pos=[centre, y], tag=tag))
        if "G" in row:
            self.bridge(y, centre, width, finish=True)
        for a, b in runs(row, lambda ch: ch == "B"):
            self.block(a, b, y, lo, hi)
        for side, tag in (("(", "leftthin"), (")", "rightthin")):
            for a, b in runs(row, lambda ch, s=side: ch == s):
                x0, x1 = col_x(a) - CELL / 2, col_x(b - 1) + CELL / 2
                self.add(obj(self.uid("pier"), [sprite("", (x1 - x0 + 0.3, 0.4), "#8b5a2b", 2),
                                                box((x1 - x0, 0.4))], pos=[(x0 + x1) / 2, y], tag=tag))
        for c, ch in enumerate(row):
            if ch == "F":
                self.add(obj(self.uid("depot"), [sprite("fuel_depot", (0.9, 1.6), order=3), box((0.9, 2.6)),
                                                 comp("healing_script")], pos=[col_x(c), y], tag="fuel"))
            elif ch in CRAFT:
                self.craft(ch, c, y, row)

    def block(self, a, b, y, lo, hi):
        if a == lo:
            tag = "leftblock"
        elif b == hi:
            tag = "rightblock"
        elif b - a == 1:
            tag = "smallblock"
        else:
            tag = "midleblock"
        x0, x1 = col_x(a) - CELL / 2, col_x(b - 1) + CELL / 2
        cells = [obj(self.uid("block_cell"), [sprite("block", (0.5, 0.5), order=2)],
                     pos=[col_x(c) - (x0 + x1) / 2, 0]) for c in range(a, b)]
        # A frame round the whole block, dark or light against the place's water, so that even one cell stands out from the water.
        frame = obj(self.uid("block_frame"), [sprite("", (x1 - x0 + 2 * BLOCK_FRAME, 0.5 + 2 * BLOCK_FRAME),
                                                     places.place_of(self.number)["frame"], order=1)])
        self.add(obj(self.uid("block"), [box((x1 - x0, 0.5))], [frame] + cells, pos=[(x0 + x1) / 2, y], tag=tag))

    def bridge(self, y, centre, width, finish=False):
        if finish:
            tag, effect, look = FINISH_BRIDGE_TAG, "finish_popup", ("levelwall", GOLD)
        else:
            number = self.next_bridge
            if number > CHECKPOINTS - 1:
                raise MapError("level %d: more than %d bridges in the game" % (self.number, CHECKPOINTS - 1))
            self.next_bridge += 1
            tag, effect, look = "b%d" % number, "bridge_blast", ("bridge", "#ffffff")
            self.checkpoints[number] = self.respawn_point(y)
        self.add(obj(self.uid("bridge"), [sprite(look[0], (width + 0.6, 0.75), look[1], 4), box((width, 0.6)),
                                          comp("bridge", level=0, level0=0, distroyEffect=effect,
                                               position=CHECKPOINT_NAMES,
                                               bridge_open=[False] * CHECKPOINTS,
                                               **({"finish": True} if finish else {}))],
                     pos=[centre, y], tag=tag))

    def respawn_point(self, y):
        """The checkpoint of a bridge: respawns put the aircraft 0.9 above it, 2 rows past the bridge."""
        row = self.rows[y + 2]
        lo, hi = banks(row)
        for c in sorted(range(lo, hi), key=lambda c: abs(c - (lo + hi - 1) / 2)):
            if all(self.rows[yy][c] == "." for yy in (y + 1, y + 2, y + 3)):
                return (col_x(c), y + 2 - 0.9)
        raise MapError("level %d: row %d: no open water for the respawn past the bridge" % (self.number, y))

    def craft(self, ch, c, y, row):
        kind, tag, picture, behaviour, factor, half = CRAFT[ch]
        lane = [run for run in runs(row, lambda k: k not in "#B()") if run[0] <= c < run[1]][0]
        left = col_x(lane[0]) - CELL / 2 + half + 0.05
        right = col_x(lane[1] - 1) + CELL / 2 - half - 0.05
        going_right = (c + y) % 2 == 0
        # A craft starts inside its patrol; one that started beyond a border would never move.
        x = min(max(col_x(c), left), right) if left <= right else (left + right) / 2
        name = self.uid(kind)
        patrol = dict(rightBorder=r(right), leftBorder=r(left), ObjectSpeed=r(self.speed * factor),
                      goingright=going_right, run=True)
        if kind == "ship":
            s = 1.75558 if going_right else -1.75558
            self.add(obj(name, [sprite("ship", THREAT_LOOK["S"], order=5), box((0.68, 0.5)), comp("ship", **patrol)],
                         pos=[x, y], tag=tag, scale=[s, 1, 1]))
        elif kind in ("jet", "mine"):
            s = 1.75558
            look = sprite("blackplane", THREAT_LOOK["K"], order=6) if kind == "jet" else \
                sprite("block", THREAT_LOOK["M"], "#e03a2b", 5)
            size = (0.45, 0.45) if kind == "jet" else (0.25, 0.25)
            # A mine goes off when the aircraft touches it, so the aircraft resumes clear of it.
            fuse = [comp("mine_fuse", blast="small_blast")] if kind == "mine" else []
            self.add(obj(name, [look, box(size), comp("ship", **patrol)] + fuse, pos=[x, y], tag=tag,
                         scale=[s if going_right else -s, s, 1], rot=[0, 0, 45] if kind == "mine" else None))
        else:
            s = -2.013853 if going_right else 2.013853
            if kind == "heli":  # the picture faces right: turned half round, the mirror faces it right
                look, size, rot, scale = sprite("helicopter", THREAT_LOOK["H"], order=6), (0.55, 0.55), [0, 0, 180], [s, 1, 1]
                fan = obj(name + "_rotor", [sprite("rotor", (1.1, 1.1), order=7)])
            else:
                look, size, rot, scale = sprite("plan", THREAT_LOOK["P"], order=6), (0.4, 0.4), None, [s, 2.013853, 1]
                fan = obj(name + "_rotor", [sprite("propeller", (0.4, 0.4), order=7)], pos=[0, -0.5])
            self.add(obj(name, [look, box(size), comp("hilokoptar", fan=name + "_rotor", fanRun=True, fanSpeed=12,
                                                      **patrol)], [fan], pos=[x, y], tag=tag,
                         rot=rot, scale=scale))

    def build(self):
        self.build_land()
        for y, row in enumerate(self.rows):
            self.build_row_things(y, row)


def checkpoint_objects(level):
    start = (START[0], START[1] - 0.9)
    return [obj(CHECKPOINT_NAMES[i], pos=level.checkpoints.get(i, start)) for i in range(CHECKPOINTS)]


def finish_popup(gate_y):
    """Spawned where the finish gate falls; its button leads to the victory scene. While it shows,
    the start behaviour holds the climb and the tank."""
    dy = 560 - gate_y  # UI children sit at the spawn point + their own position, in pixels
    return obj("finish_popup", [comp("start", start_button="finish_button")], [
        ui("finish_panel", 360, dy, 640, 160, [image("banner", order=50)],
           [text_ui("finish_text", 0, -10, "RIVER CONQUERED!", 38, w=440, order=51),
            button("finish_button", 0, 150, 360, 110, [call("level_fader", "fader", "level_num_10")], GREEN,
                   icon="icon_play", text="FINISH", text_size=40, order=52)])])


# Hints: the widest words a device can put in place of "{steer}" or "{fire}" (src/run/device_words.cpp),
# the font's width of a capital letter (DejaVu Sans Bold, about 0.72 of its size), and the
# margin of the dark back round the text.
# A fire key is named by up to 9 letters ("BACKSPACE"; a longer one is the "FIRE KEY").
HINT_TOKEN_WIDEST = {"{steer}": "DRAG ANYWHERE OR TILT", "{fire}": "BACKSPACE OR GUN",
                     "{start}": "TAP OR PRESS BACKSPACE"}
HINT_LETTER = 0.72
HINT_MARGIN = 12            # reference pixels
HINT_FONT = (28, 20)        # the hint's font size, and the smallest it shrinks to
# Units above the aircraft where a hint's lower edge hides: over the fire buttons' row (the
# aircraft sits 4.1 units above the view's bottom, the buttons reach 7.5 units up), so a hint is
# read in the river's middle band and never covers the aircraft or the controls beside it.
PIXELS_PER_UNIT = CONTRACT["canvas"]["height"] / (2 * CAMERA_SIZE)
HINT_CLEARANCE = 3.5
# Reference pixels a hint may span, centred: the river, or where it is narrower this band, which
# keeps clear of the shop's columns (their buttons end at x = 98 and start at x = 622).
HINT_BAND = 480


def hint_lines(words):
    for token, widest in HINT_TOKEN_WIDEST.items():
        words = words.replace(token, widest)
    return words.split("|")


def hint_object(i, row, words, rows):
    """A hint on the river at `row`: white words on a dark back, its font as large as fits the
    narrowest water from two rows below to two above (or the band between the shop's columns,
    where the river is narrower), so it never passes under a button; drawn under the craft and the aircraft (the world is drawn under every panel),
    hidden once it comes down near the aircraft."""
    lines = hint_lines(words)
    spans = [banks(rows[y]) for y in range(max(0, row - 2), min(len(rows), row + 3))]
    river = min((hi - lo) * CELL for lo, hi in spans if lo < COLS) * PIXELS_PER_UNIT
    room = max(river, HINT_BAND) - 2 * HINT_MARGIN
    longest = max(len(line) for line in lines)
    font = min(HINT_FONT[0], int(room / (longest * HINT_LETTER)))
    if font < HINT_FONT[1]:
        raise MapError("row %d: the hint %r is too wide for the river there: break it with '|'" % (row, words))
    width = longest * font * HINT_LETTER + 2 * HINT_MARGIN
    height = len(lines) * font * 1.2 + 2 * HINT_MARGIN
    back = obj("hint_%d_back" % i, [sprite("", (width / PIXELS_PER_UNIT, height / PIXELS_PER_UNIT), "#0a101cb0", 2)])
    text = words.replace("|", "\n")
    clearance = HINT_CLEARANCE + height / 2 / PIXELS_PER_UNIT
    return obj("hint_%d" % i, [comp("TextLabel", text=text, color="#ffffff", font_size=font, order=3, world=True),
                               comp("device_hint", words=text, clearance=r(clearance))], [back], pos=[0, row])


def level_scene(number, settings, rows, first_bridge):
    level = Level(number, settings, rows, first_bridge)
    level.build()
    # "|" in a map's hint starts a new line.
    # "{steer}" and "{fire}" name the controls in the words of the device in use.
    hints = [hint_object(i, row, words, rows) for i, (row, words) in enumerate(settings.get("hints", []))]
    data = {"objects": [{"include": "shared/run_state.json"}, {"include": "shared/flight_world.json"},
                        {"include": "shared/hud.json"}, {"include": "shared/effects.json"}]
            + [level_number_label(number), place_music(places.place_of(number))] + run_score_objects(number)
            + checkpoint_objects(level) + level.objects + hints}
    gate = [y for y, row in enumerate(rows) if "G" in row]
    if gate:
        data["templates"] = {"finish_popup": finish_popup(gate[0])}
    return data, level


# ---- the menu and the victory scene --------------------------------------------------------------


def menu_camera(small_aircraft):
    background = obj("background", [sprite("water_tile", (0.01, 0.01), order=-100),
                                    comp("FitWorkgroundToCamera")], pos=[0, 0, 10], scale=[1, 1.777778, 1])
    plane = obj("small_aircraft", [sprite("aircraft", (0.9, 0.9), order=10)] +
                ([comp("SmallPlayer")] if small_aircraft else []),
                [obj("small_propeller", [sprite("propeller", (0.3, 0.3), order=11), comp("marwa7a")],
                     pos=[0, 0.43])], pos=[0, -4.3, 0])
    return [obj("Main Camera", [comp("Camera", size=CAMERA_SIZE, background=WATER)], [background], pos=[0, 0, -10],
                tag="MainCamera"), plane]


def wallet():
    """The cash and the video reward need the HUD behaviour; it reads its lives from an aircraft
    behaviour, which here is a switched-off stand-in."""
    return obj("wallet", [comp("manager", life_txt="wallet_life", score_txt="wallet_score",
                               dollar_txt="cash_value", bridge_txt="bridges_value", life=3, anim="wallet",
                               panle_1="wallet_panel_1", panle_2="wallet_panel_2"),
                          comp("Animator"), comp("player", enabled=False, Game_over="wallet_game_over")],
               [hidden_label("wallet_life"), hidden_label("wallet_score"), obj("wallet_panel_1", active=False),
                obj("wallet_panel_2", active=False), obj("wallet_game_over", active=False)])


def sound_manager():
    def source(clip, volume, loop=False, awake=False, music=False):
        s = comp("AudioSource", clip="sounds/%s.wav" % clip, volume=volume, loop=loop, play_on_awake=awake)
        if music:
            s["music"] = True
        return s
    # Like the named sounds, at volume 1: the clips carry the mix, and the music at the player's
    # default music volume (0.7) sits at their level.
    return obj("soundManger", [comp("soundManger"), source("music", 1.0, True, True, True),
                               source("shoot", 1.0), source("die", 1.0), source("fuel", 1.0, True),
                               source("fuel_low", 1.0), source("click", 1.0), comp("Notifcation")])


def place_music(place):
    """The scene's track: the music source of the sound manager plays it from the scene's start."""
    return obj("place_music", [comp("place_music", clip="sounds/" + places.music_file(place))])


def score_box(y):
    # Each caption clear of its value with LARGER TEXT too.
    return button("scores_box", 360, y, 520, 240, [call("data", "data", "add_Highscore")], "#1b2433cc", focus=True,
                  children=[text_ui("best_score_caption", 0, -88, "BEST SCORE", 26, w=480, order=22),
                            text_ui("best_score_value", 0, -30, "0", 44, w=480, order=22),
                            text_ui("best_level_caption", 0, 30, "BEST LEVEL (BRIDGES)", 26, w=480, order=22),
                            text_ui("best_level_value", 0, 88, "0", 44, w=480, order=22)])


def cash_row(y):
    return [icon_ui("cash_icon", 300, y, 64, 64, "icon_cash"), text_ui("cash_value", 400, y, "0", 48, w=120,
                                                                        align="left")]


def cmake_version():
    """The game's version, as CMakeLists.txt states it."""
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        for line in f:
            if line.startswith("project(") and " VERSION " in line:
                return line.split(" VERSION ")[1].split()[0]
    raise SystemExit("CMakeLists.txt states no VERSION")


# The menu's pages: the player's settings and the page about the game, each over a dim that
# owns the screen. The settings page is opened by the gear at the top right.
MENU_SETTINGS_PANEL = (360, 645, 620, 910)
MENU_SETTINGS_ROWS = (340, 430, 520, 610, 700, 790, 880)
# Who made the game, and each library with its licence on its own line, as Debian's copyright
# files for the packages state them (the font's too); the Windows and browser builds also carry
# FreeType and Ogg Vorbis.
ABOUT_LINES = [
    ("about_credits", "Code, pictures, sounds, music:", 26),
    ("about_credits_2", "the Zorvatel team", 26),
    ("about_font", "Font: DejaVu Sans Bold,", 24),
    ("about_font_2", "Bitstream Vera licence,", 24),
    ("about_font_3", "DejaVu changes in the public domain", 24),
    ("about_sdl", "SDL2, SDL2_image, SDL2_ttf: zlib", 24),
    ("about_mit", "Box2D, nlohmann/json: MIT", 24),
    ("about_fmt", "fmt: MIT, with its exception", 24),
    ("about_openal", "OpenAL Soft: LGPL 2 or later", 24),
    ("about_sndfile", "libsndfile: LGPL 2.1 or later", 24),
    ("about_freetype", "FreeType: FreeType Licence", 24),
    ("about_vorbis", "Ogg, Vorbis: BSD 3-clause", 24),
    ("about_files", "Licence texts: assets/, /usr/share/doc/", 24),
]


def menu_page_close(name, x, y, w, page_target, order, also=()):
    return button(name, x, y, w, 90, [call(page_target, "menu_page", "hide")] + list(also), GREY, text="CLOSE",
                  text_size=34, order=order, focus=True, back=True)


def menu_settings_page():
    px, py, pw, ph = MENU_SETTINGS_PANEL
    bottom_y = py + ph / 2 - 70
    page = ui("menu_settings_page", 360, 640, 720, 1280, [image("", "#0a101cc0", 40)], [
        ui("menu_settings_panel", px - 360, py - 640, pw, ph, [image("panel", order=42)],
           [text_ui("menu_settings_title", 0, -ph / 2 + 60, "SETTINGS", 52, w=pw - 40, order=43)]
           + settings_rows(py, MENU_SETTINGS_ROWS) + [
               button("menu_about_button", -200, bottom_y - py, 186, 90, [call("about_page_switch", "menu_page", "show")],
                      BLUE, text="ABOUT", text_size=30, order=45, focus=True),
               button("menu_controls_button", 0, bottom_y - py, 186, 90,
                      [call("controls_page_switch", "menu_page", "show")], BLUE, text="CONTROLS", text_size=26,
                      order=45, focus=True),
               menu_page_close("menu_settings_close", 200, bottom_y - py, 186, "menu_settings_switch", 45)],
           blocks=True)], active=False, blocks=True, modal=True)
    choices = obj("player_settings", [comp("player_settings", music_value="music_value", effects_value="effects_value",
                                           sound_value="sound_value", adverts_value="adverts_value",
                                           fullscreen_value="fullscreen_value", flash_value="flash_value",
                                           larger_text_value="larger_text_value")])
    return [page, choices, obj("menu_settings_switch", [comp("menu_page", page="menu_settings_page")])]


CONTROL_ROWS = [("up", "UP"), ("down", "DOWN"), ("left", "LEFT"), ("right", "RIGHT"), ("fire", "FIRE"),
                ("settings", "SETTINGS"), ("tilt_left", "TILT LEFT"), ("tilt_right", "TILT RIGHT")]
# The flight's shop and video, by the letters on the shields' buttons.
SHORTCUT_ROWS = [("shield_blue", "SHIELD F"), ("shield_red", "SHIELD S"), ("shield_yellow", "SHIELD J"),
                 ("aircraft_1", "AIRCRAFT 1"), ("aircraft_2", "AIRCRAFT 2"), ("aircraft_3", "AIRCRAFT 3"),
                 ("aircraft_4", "AIRCRAFT 4"), ("video", "VIDEO $1")]
# A page opened over another page: its dim all but hides the one beneath, whose texts would
# show through it and muddle its own.
STACKED_DIM = "#0a101cf4"
CONTROLS_PANEL = (640, 1060)  # width, height, about the screen's middle
CONTROLS_KEY_BOX = (365 - 360, 210)  # x from the middle, width
CONTROLS_PAD_BOX = (570 - 360, 190)


def binding_box(control, pad, y, order):
    """A box showing what drives `control` (its keys, or its pad buttons); a press on it takes
    the next key or button as the control's."""
    x, w = CONTROLS_PAD_BOX if pad else CONTROLS_KEY_BOX
    name = "controls_%s%s" % (control, "_pad" if pad else "")
    label = "%s_%s" % (control, "pad" if pad else "keys")
    return button(name, x, y, w, TOUCH, [call(name, "binding_box", "choose")], GREY, order=order + 2, focus=True,
                  extra=[comp("binding_box", control=control, pad=pad, label=label)],
                  children=[text_ui(label, 0, 0, "", 24, w=w - 16, h=TOUCH - 8, order=order + 4)])


def binding_page(page, title, rows, bottom, order=70):
    """One page of controls: a row per control with its caption, its keys and its pad buttons,
    drawn from `order` up."""
    pw, ph = CONTROLS_PANEL
    top = -ph / 2
    items = [text_ui(page + "_title", 0, top + 70, title, 52, w=pw - 60, order=order + 3),
             text_ui(page + "_hint", 0, top + 130, "Press a box, then the new key or button", 24, w=pw - 60,
                     order=order + 3),
             text_ui(page + "_keys_head", CONTROLS_KEY_BOX[0], top + 178, "KEY", 24, w=CONTROLS_KEY_BOX[1], order=order + 3),
             text_ui(page + "_pad_head", CONTROLS_PAD_BOX[0], top + 178, "PAD", 24, w=CONTROLS_PAD_BOX[1], order=order + 3)]
    for i, (control, caption) in enumerate(rows):
        y = top + 240 + 92 * i
        items += [text_ui("controls_%s_caption" % control, 160 - 360, y, caption, 26, w=190, order=order + 3, align="left"),
                  binding_box(control, False, y, order), binding_box(control, True, y, order)]
    items += bottom
    return ui(page, 360, 640, 720, 1280, [image("", STACKED_DIM, order)], [
        ui(page + "_panel", 0, 0, pw, ph, [image("panel", order=order + 1)], items, blocks=True)],
        active=False, blocks=True, modal=True)


def controls_page():
    """The flight's controls on one page, the shop's and the video's on another, opened from it;
    each with its keys and pad buttons, changed by pressing them (written to the settings file)."""
    bottom_y = CONTROLS_PANEL[1] / 2 - 70
    flight = binding_page("controls_page", "CONTROLS", CONTROL_ROWS, [
        button("controls_shortcuts", -150, bottom_y, 280, 90, [call("shortcuts_page_switch", "menu_page", "show")],
               BLUE, text="SHOP, VIDEO", text_size=30, order=72, focus=True),
        menu_page_close("controls_close", 150, bottom_y, 280, "controls_page_switch", 72)])
    shop = binding_page("shortcuts_page", "SHOP AND VIDEO", SHORTCUT_ROWS, [
        menu_page_close("shortcuts_close", 0, bottom_y, 300, "shortcuts_page_switch", 82)], order=80)
    return [flight, shop, obj("controls_page_switch", [comp("menu_page", page="controls_page")]),
            obj("shortcuts_page_switch", [comp("menu_page", page="shortcuts_page")]),
            obj("controls_keys", [comp("controls_page", pages=["controls_page", "shortcuts_page"])])]


def about_page():
    """The version, who made the game and the licences of the font and the libraries."""
    lines = [text_ui("about_version", 0, -365, "Zorvatel " + cmake_version(), 34, w=560, order=73)]
    for i, (name, text, size) in enumerate(ABOUT_LINES):
        lines.append(text_ui(name, 0, -305 + 46 * i, text, size, w=560, order=73))
    page = ui("about_page", 360, 640, 720, 1280, [image("", STACKED_DIM, 70)], [
        ui("about_panel", 0, 0, 620, 1040, [image("panel", order=71)],
           [text_ui("about_title", 0, -445, "ABOUT", 52, w=580, order=73)] + lines
           + [menu_page_close("about_close", 0, 445, 300, "about_page_switch", 72)], blocks=True)],
        active=False, blocks=True, modal=True)
    return [page, obj("about_page_switch", [comp("menu_page", page="about_page")])]


def menu_best_runs():
    """The menu's last row: continue from a level reached (shown once a run has gone past level 1:
    the level chosen by its arrows, GO starts a new run there) and the table of best runs."""
    calls = lambda method: [call("level_chooser", "level_continue", method)]
    row = ui("continue_row", 230, 1215, 420, TOUCH, [], [
        button("continue_previous", -160, 0, TOUCH, TOUCH, calls("previous"), BLUE, icon="icon_left", focus=True),
        button("continue_go", 0, 0, 220, TOUCH, calls("go"), GREEN, children=[
            text_ui("continue_level", 0, 0, "LEVEL 2", 30, w=200, order=22)], focus=True),
        button("continue_next", 160, 0, TOUCH, TOUCH, calls("next"), BLUE, icon="icon_right", focus=True)],
        active=False)
    return [row, obj("level_chooser", [comp("level_continue", row="continue_row", level_txt="continue_level")]),
            best_runs_button("best_runs_button", 575, 1215, "runs_board", 20, w=230)] + \
        best_runs_board_objects("runs_board") + menu_watch_best_run()


def menu_watch_best_run():
    """WATCH BEST RUN, right of the cash: shown once the best run's record is kept. The recorder
    of runs lives here, the first scene that loads, and stays for the whole game."""
    return [obj("run_recorder", [comp("run_recorder")]),
            button("watch_button", 582, 610, 210, 96, [call("watch_chooser", "watch_best_run", "watch")], BLUE,
                   text="WATCH\nBEST RUN", text_size=28, focus=True),
            obj("watch_chooser", [comp("watch_best_run", button="watch_button")])]


def replay_bar():
    """Under the HUD row, left of the run's tab, while a recorded run is watched: what this is and
    the way out (the top of the screen is the banner advert's). LEAVE takes only the player's
    own press (the recorder looks for it): the run's recorded presses never reach it."""
    bar = ui("replay_bar", 307, 206, 410, 92, [image("", "#0a101cd0", 80)], [
        text_ui("replay_caption", -100, 0, "REPLAY", 32, w=190, order=82),
        button("replay_leave", 105, 0, 190, TOUCH, [], RED, text="LEAVE", text_size=32, order=81)],
        active=False)
    return [bar, obj("replay_banner", [comp("replay_banner", bar="replay_bar")])]


def menu_scene():
    objects = [{"include": "shared/run_state.json"}] + menu_camera(True) + [
        obj("data", [comp("data", Highscore="best_score_value", HighLevel="best_level_value")]),
        sound_manager(),
        place_music(places.PLACES[0]),
        obj("ADS", [comp("ADS", print="")]),
        obj("menu_controller", [comp("levels_controller"), comp("buttons")]),
        wallet(),
        icon_ui("title", 330, 215, 540, 169, "title"),  # clear of the gear at the top right
        # The focus of keys and pads starts on the first button of a screen: PLAY.
        button("play_button", 360, 740, 320, 130, [call("menu_controller", "levels_controller", "level_1")], GREEN,
               icon="icon_play", text="PLAY", text_size=52, focus=True),
        score_box(445),
    ] + cash_row(610) + [
        hidden_label("bridges_value"),
        # The bar's slot: a rounded, sunken track a little larger than the bar, shown while it fills.
        icon_ui("loading_track", 360, 850, 512, 56, "button_base", 19, "#1b2433"),
        obj("loading_track_shown", [comp("loading_slot", slot="loading_track")]),
        ui("loading_bar", 360, 850, 480, 30, [image("fuel_bar", order=20, fill=0), comp("Looding_bar")]),
        button("video_button", 360, 970, 440, 100, [call("wallet", "manager", "Add_dollar")], ORANGE,
               icon="icon_video", text="VIDEO FOR $1", text_size=34, focus=True),
        # Straight into the flight, without the loading bar; the small aircraft takes off.
        button("quick_button", 200, 1110, 240, 90, [call("menu_controller", "buttons", "scene1")], BLUE,
               icon="icon_play", text="QUICK", text_size=32, focus=True),
        button("exit_button", 520, 1110, 240, 90, [call("quit_asker", "quit_question", "ask")], RED,
               icon="icon_exit", text="EXIT", text_size=32, focus=True),
        # After the menu's own buttons: the focus of keys and pads still starts on PLAY.
        button("menu_gear", SETTINGS_BUTTON[0], SETTINGS_BUTTON[1] + 8, TOUCH, TOUCH,
               [call("menu_settings_switch", "menu_page", "show")], GREY, icon="icon_settings", focus=True),
    ] + menu_best_runs() + menu_settings_page() + about_page() + controls_page() + quit_question([call("menu_controller", "buttons", "exit")])
    return {"objects": objects}


def victory_run_objects():
    """The run's counts go on into the victory scene (cash earned there counts too), and the end
    of the run is told under the banner."""
    return [obj("run_tally", [comp("run_tally")]), run_summary_box("victory", 360, 395, 22),
            best_runs_button("victory_best_runs", 580, 745, "runs_board", 20, w=220)
            ] + best_runs_board_objects("runs_board")


def victory_scene():
    b = lambda name, y, text, calls, tint, icon: button(name, 360, y, 420, 110, calls, tint, icon=icon,
                                                       text=text, text_size=38, focus=True)
    objects = [{"include": "shared/run_state.json"}] + menu_camera(False) + [
        obj("data", [comp("data", Highscore="best_score_value", HighLevel="best_level_value")]),
        place_music(places.PLACES[0]),
        wallet(),
        # The restarts of this scene go through the pause panel's restart, which wants the tank.
        ui("bar", 360, -100, 10, 10, [image("", "#00000000", 0), comp("fuel_timer")]),
        # The pause panel's first tick looks both objects up by name.
        obj("settings_menu_controler"),
        # Its first hide call takes the bonus button away after one press.
        obj("restart_helper", [comp("panle", mode1="bonus_button")]),
        obj("victory_buttons", [comp("buttons"), comp("NewBehaviourScript")]),
        ui("victory_banner", 360, 150, 640, 160, [image("banner", order=20)],
           [text_ui("victory_text", 0, -10, "YOU MADE IT!", 50, w=440, order=21)]),
        text_ui("victory_subtitle", 360, 255, "The whole river is yours.", 34, w=640),
    ] + victory_run_objects() + cash_row(745) + [
        text_ui("bridges_caption", 300, 805, "BRIDGES", 28, w=200),
        text_ui("bridges_value", 440, 805, "0", 40, w=60, align="left"),
        b("bonus_button", 930, "BONUS $1", [call("victory_buttons", "NewBehaviourScript", "addcash"),
                                           call("restart_helper", "panle", "disappear_1")], ORANGE, "icon_cash"),
        b("again_button", 1050, "PLAY AGAIN", [call("victory_buttons", "buttons", "restart"),
                                             call("restart_helper", "panle", "restart")], GREEN, "icon_restart"),
        b("menu_button", 1170, "MENU", [call("restart_helper", "panle", "restart"),
                                       call("victory_buttons", "buttons", "scene0")], GREY, "icon_exit"),
        # After the buttons: the focus of keys and pads starts on the first of them.
        score_box(580),
    ]
    return {"objects": objects}


# ---- main ---------------------------------------------------------------------------------------


def check_level_map(name, n, settings, rows):
    """Every check of level n's map, fairness and the stated knobs included; raises MapError."""
    check_map(name, rows)
    fair = fairness.check_level(name, rows, float(settings.get("speed", "1")), sys.modules[__name__], CONTRACT)
    knobs = measure_knobs(name, settings, rows)
    gaps, depots = depot_gaps(rows)
    if max(gaps) > MAX_DEPOT_GAP:
        raise MapError("%s: %d rows without a fuel depot (at most %d)" % (name, max(gaps), MAX_DEPOT_GAP))
    if n < LEVELS and not any("W" in row for row in rows):
        raise MapError("%s: the level needs its wall (W)" % name)
    if n == LEVELS and not any("G" in row for row in rows):
        raise MapError("%s: the last level ends at the finish gate (G)" % name)
    return knobs, fair, gaps, depots


def check_one_map(path, n):
    """--map: checks one map file as level n and writes nothing."""
    try:
        settings, rows = read_map(path)
        knobs, fair, gaps, _ = check_level_map(os.path.basename(path), n, settings, rows)
    except MapError as e:
        print("make_scenes: %s" % e, file=sys.stderr)
        return 1
    print("%s: fair; %.0f s at the normal climb, way through %.1f units at its narrowest, longest depot gap %d rows"
          % (os.path.basename(path), knobs["seconds"], fair["narrowest"], max(gaps)))
    return 0


def build_all():
    written, report = {}, []
    shared = os.path.join(SCENES, "shared")
    write_json(os.path.join(shared, "run_state.json"), run_state_include(), written)
    write_json(os.path.join(shared, "flight_world.json"), flight_world_include(), written)
    write_json(os.path.join(shared, "hud.json"), hud_include(), written)
    write_json(os.path.join(shared, "effects.json"), effects_include(), written)
    write_json(os.path.join(SCENES, "menu.json"), menu_scene(), written)
    write_json(os.path.join(SCENES, "victory.json"), victory_scene(), written)
    index = [{"index": 0, "name": "menu", "file": "menu.json"}]
    first_bridge = 1
    for n in range(1, LEVELS + 1):
        path = os.path.join(SCENES, "levels", "level%d.txt" % n)
        if not os.path.exists(path):
            report.append("level %d: no map yet (%s)" % (n, os.path.relpath(path, ROOT)))
            continue
        settings, rows = read_map(path)
        knobs, fair, gaps, depots = check_level_map("level%d.txt" % n, n, settings, rows)
        data, level = level_scene(n, settings, rows, first_bridge)
        report.append("level %d: %4d rows (%3.0f s at the normal climb), bridges b%d-b%d, river %.1f units at its "
                      "narrowest (way through %.1f), %d craft at %g units/s (%d black jets), %d blocks, %d depots, "
                      "longest gap %d rows, %d objects" % (
                          n, len(rows), knobs["seconds"], first_bridge, level.next_bridge - 1, knobs["width"],
                          fair["narrowest"], knobs["enemies"], knobs["speed"], knobs["jets"], knobs["blocks"],
                          len(depots), max(gaps), len(level.objects)))
        first_bridge = level.next_bridge
        write_json(os.path.join(SCENES, "level_%d.json" % n), data, written, True)
        index.append({"index": n, "name": str(n), "file": "level_%d.json" % n})
    index.append({"index": 10, "name": "10", "file": "victory.json"})
    write_json(os.path.join(SCENES, "index.json"), {"scenes": index}, written)
    return written, report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    parser.add_argument("--map", metavar="FILE", help="only check this map (fairness included), writing nothing")
    parser.add_argument("--as-level", type=int, default=1, metavar="N", help="the level --map is checked as")
    args = parser.parse_args()
    if args.map:
        return check_one_map(args.map, args.as_level)
    try:
        written, report = build_all()
    except MapError as e:
        print("make_scenes: %s" % e, file=sys.stderr)
        return 1
    stale = []
    for path, text in written.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(os.path.relpath(path, ROOT))
            if not args.check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
    print("\n".join(report))
    if args.check and stale:
        print("make_scenes: stale: %s" % ", ".join(stale), file=sys.stderr)
        return 1
    print("%d files, %d changed" % (len(written), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
