# The libraries of a browser build (emscripten), under the names the desktop build links:
# SDL2, SDL2_image, SDL2_ttf, Box2D and libsndfile (with Ogg Vorbis) built by scripts/web/deps.sh
# into ZORVATEL_WEB_PREFIX, OpenAL from emscripten itself (on WebAudio), and the header-only
# JSON and fmt libraries from the system's include folder.
set(ZORVATEL_WEB_PREFIX "" CACHE PATH "Where scripts/web/deps.sh installed the browser's libraries")
if(NOT ZORVATEL_WEB_PREFIX)
  message(FATAL_ERROR "a browser build needs -DZORVATEL_WEB_PREFIX=... (scripts/web.sh sets it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${ZORVATEL_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${ZORVATEL_WEB_PREFIX}")

function(zv_web_library name)  # NAME LIBRARIES...: an interface target linking the archives
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib ${ARGN})
    set(path "${ZORVATEL_WEB_PREFIX}/lib/lib${lib}.a")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "missing ${path}: run scripts/web/deps.sh")
    endif()
    list(APPEND files "${path}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZORVATEL_WEB_PREFIX}/include")
endfunction()

zv_web_library(SDL2::SDL2 SDL2)
zv_web_library(SDL2_image::SDL2_image SDL2_image)
zv_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
zv_web_library(box2d::box2d box2d)
# Without libvorbisenc: the game only reads its sounds (src/web/vorbis_reader_only.cpp).
zv_web_library(zv_web_sndfile_archives sndfile vorbisfile vorbis ogg)
add_library(zv_web_sndfile STATIC "${CMAKE_SOURCE_DIR}/src/web/vorbis_reader_only.cpp")
target_link_libraries(zv_web_sndfile PUBLIC zv_web_sndfile_archives)
add_library(PkgConfig::SNDFILE ALIAS zv_web_sndfile)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")

# Header-only: a folder holding just these two, so the system's C headers stay out.
set(zv_headers "${CMAKE_BINARY_DIR}/system-headers")
foreach(dir nlohmann fmt)
  if(NOT EXISTS "${zv_headers}/${dir}")
    file(MAKE_DIRECTORY "${zv_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${zv_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zv_headers}")
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${zv_headers}"
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
