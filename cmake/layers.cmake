# The layers of the program, each a target with its own sources:
#
#   platform   the interfaces the game is written against (headers only, no library headers)
#   engine     the world, physics, scene loading (JSON lives here), the class registry
#   harness    automation scripts and the headless runner
#   backends   sdl (window, drawing, input), openal (sound), local (placeholder services)
#   game       the behaviours: run, combat, world, services
#   app        the program around them
#
# A layer's headers are reached only through its include root: a folder of the build tree that
# holds links to the layer's own folders. A target is given the roots of the layers it may use,
# so an include of another layer's header fails to compile instead of quietly growing a
# dependency.

set(ZV_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")

# zv_include_root(TARGET SCOPE LAYER ENTRY...): TARGET gets (in SCOPE) the root of LAYER, which
# links each ENTRY (a folder or file under src/) under its own name.
function(zv_include_root target scope layer)
  set(root "${ZV_INCLUDE_ROOTS}/${layer}")
  foreach(entry ${ARGN})
    get_filename_component(parent "${root}/${entry}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT EXISTS "${root}/${entry}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${entry}" "${root}/${entry}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# ---- platform: headers only ---------------------------------------------------------------
add_library(zv_platform INTERFACE)
zv_include_root(zv_platform INTERFACE platform platform)

# ---- engine ---------------------------------------------------------------------------------
set(ZV_ENGINE_SOURCES
  src/engine/ad_settings_file.cpp
  src/engine/audio_silent.cpp
  src/engine/awake_band.cpp
  src/engine/class_info.cpp
  src/engine/components.cpp
  src/engine/draw_blend.cpp
  src/engine/field_codec.cpp
  src/engine/field_print.cpp
  src/engine/game_clock.cpp
  src/engine/input.cpp
  src/engine/json_split.cpp
  src/engine/log.cpp
  src/engine/notification_file.cpp
  src/engine/object.cpp
  src/engine/physics.cpp
  src/engine/player_notice.cpp
  src/engine/prefs.cpp
  src/engine/scheduler.cpp
  src/engine/object_store.cpp
  src/engine/files_shared.cpp
  src/engine/scene_files.cpp
  src/engine/object_builder.cpp
  src/engine/scene_loader.cpp
  src/engine/scene_stream.cpp
  src/engine/scene_stage.cpp
  src/engine/settings_file.cpp
  src/engine/tile_layer.cpp
  src/engine/ui.cpp
  src/engine/ui_focus.cpp
  src/engine/world.cpp
  src/engine/world_facade.cpp
  src/engine/object_rest.cpp)
# What the operating system does its own way: files, the folder lock, the user's folders.
if(WIN32)
  list(APPEND ZV_ENGINE_SOURCES src/engine/files_windows.cpp src/engine/folder_lock_windows.cpp
    src/engine/user_folders_windows.cpp src/engine/windows_text.cpp)
else()
  list(APPEND ZV_ENGINE_SOURCES src/engine/files.cpp src/engine/folder_lock.cpp
    src/engine/user_folders.cpp)
endif()
add_library(zv_engine STATIC ${ZV_ENGINE_SOURCES})
zv_include_root(zv_engine PUBLIC engine engine)
target_compile_options(zv_engine PRIVATE ${ZV_WARNINGS})
# JSON, fmt and Box2D stay inside: no engine header that another layer includes names them.
target_link_libraries(zv_engine PUBLIC zv_platform
  PRIVATE nlohmann_json::nlohmann_json fmt::fmt box2d::box2d)

# ---- backends -------------------------------------------------------------------------------
add_library(zv_backend_local STATIC
  src/backends/local/local_ads.cpp
  src/backends/local/local_notifications.cpp
  src/backends/local/placeholder_adverts.cpp)
zv_include_root(zv_backend_local PUBLIC backends/local backends/local)
target_compile_options(zv_backend_local PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_backend_local PUBLIC zv_engine)

add_library(zv_backend_openal STATIC
  src/backends/openal/al_audio_device.cpp
  src/backends/openal/openal_audio.cpp
  src/backends/openal/sound_file.cpp)
zv_include_root(zv_backend_openal PUBLIC backends/openal backends/openal)
target_compile_options(zv_backend_openal PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_backend_openal PUBLIC zv_engine PRIVATE PkgConfig::OPENAL PkgConfig::SNDFILE)

add_library(zv_backend_sdl STATIC
  src/backends/sdl/device_input.cpp
  src/backends/sdl/draw.cpp
  src/backends/sdl/draw_primitives.cpp
  src/backends/sdl/gamepads.cpp
  src/backends/sdl/key_bindings.cpp
  src/backends/sdl/key_chooser.cpp
  src/backends/sdl/letterbox.cpp
  src/backends/sdl/sdl_app.cpp
  src/backends/sdl/text_cache.cpp
  src/backends/sdl/texture_cache.cpp
  src/backends/sdl/ui_pass.cpp
  src/backends/sdl/world_pass.cpp)
zv_include_root(zv_backend_sdl PUBLIC backends/sdl backends/sdl)
target_compile_options(zv_backend_sdl PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_backend_sdl PUBLIC zv_engine
  PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf)

# ---- harness --------------------------------------------------------------------------------
add_library(zv_harness STATIC
  src/harness/automation.cpp
  src/harness/headless_runner.cpp
  src/harness/world_trace.cpp)
zv_include_root(zv_harness PUBLIC harness harness)
target_compile_options(zv_harness PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_harness PUBLIC zv_engine)

# ---- game -----------------------------------------------------------------------------------
add_library(zv_game STATIC
  src/game_registry.cpp
  src/run/camera_follow.cpp
  src/run/climb.cpp
  src/run/crash.cpp
  src/run/device_words.cpp
  src/run/hud.cpp
  src/run/life_end.cpp
  src/run/lives.cpp
  src/run/register_run.cpp
  src/run/respawn.cpp
  src/run/run_lives.cpp
  src/run/run_record.cpp
  src/run/run_recorder.cpp
  src/run/run_score.cpp
  src/run/best_runs_board.cpp
  src/run/level_continue.cpp
  src/run/run_state.cpp
  src/run/small_player.cpp
  src/run/steering.cpp
  src/run/wake_up.cpp
  src/combat/bullets.cpp
  src/combat/crash_feedback.cpp
  src/combat/effects.cpp
  src/combat/fuel.cpp
  src/combat/guns.cpp
  src/combat/main_weapon.cpp
  src/combat/register_combat.cpp
  src/combat/shields.cpp
  src/combat/short_bullets.cpp
  src/world/arrow_buttons.cpp
  src/world/background_fit.cpp
  src/world/bridges.cpp
  src/world/camera_view.cpp
  src/world/clear_spot.cpp
  src/world/collectors.cpp
  src/world/control_mode.cpp
  src/world/enemy_craft.cpp
  src/world/followers.cpp
  src/world/level_banner.cpp
  src/world/level_flow.cpp
  src/world/loading_slot.cpp
  src/world/mine_fuse.cpp
  src/world/pause_panel.cpp
  src/world/real_time_wait.cpp
  src/world/register_world.cpp
  src/world/tilt.cpp
  src/world/touch_stick.cpp
  src/services/adverts.cpp
  src/services/low_fuel_warning.cpp
  src/services/menu_buttons.cpp
  src/services/named_sounds.cpp
  src/services/player_settings.cpp
  src/services/quit_question.cpp
  src/services/menu_page.cpp
  src/services/controls_page.cpp
  src/services/register_services.cpp
  src/services/reminders.cpp
  src/services/save_data.cpp
  src/services/best_runs.cpp
  src/services/save_format.cpp
  src/services/settings_menu.cpp
  src/services/sound_manager.cpp
  src/services/place_music.cpp)
zv_include_root(zv_game PUBLIC game run combat world services game_registry.h)
target_compile_options(zv_game PRIVATE ${ZV_WARNINGS})
# The behaviours compile against the platform interfaces alone; the engine that implements
# them is linked, never included.
target_link_libraries(zv_game PUBLIC zv_platform INTERFACE $<LINK_ONLY:zv_engine>)

# ---- app: the program around the world ------------------------------------------------------
add_library(zv_app STATIC
  src/app/app_options.cpp
  src/app/game_app.cpp
  src/app/game_loop.cpp
  src/app/run_app.cpp
  src/app/settings.cpp
  src/app/test_pilot.cpp)
zv_include_root(zv_app PUBLIC app app)
target_compile_options(zv_app PRIVATE ${ZV_WARNINGS})
target_link_libraries(zv_app PUBLIC zv_game zv_engine zv_harness zv_backend_local zv_backend_openal
  zv_backend_sdl)
target_compile_definitions(zv_app PRIVATE ZORVATEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZORVATEL_VERSION="${PROJECT_VERSION}"
  ZORVATEL_INSTALL_DATA_DIR="${CMAKE_INSTALL_PREFIX}/share/zorvatel")
