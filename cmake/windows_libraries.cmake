# The libraries of a Windows build (mingw-w64), under the names the desktop build links:
# SDL2, SDL2_image, SDL2_ttf, OpenAL Soft and libsndfile as DLLs, Box2D as an archive, all
# built by scripts/windows/deps.sh into ZORVATEL_WINDOWS_PREFIX, and the header-only JSON and
# fmt libraries from the system's include folder.
set(ZORVATEL_WINDOWS_PREFIX "" CACHE PATH "Where scripts/windows/deps.sh installed the Windows libraries")
if(NOT ZORVATEL_WINDOWS_PREFIX)
  message(FATAL_ERROR "a Windows build needs -DZORVATEL_WINDOWS_PREFIX=... (scripts/windows.sh sets it)")
endif()

function(zv_windows_library name)  # NAME FILES...: an interface target linking these libraries
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib ${ARGN})
    set(path "${ZORVATEL_WINDOWS_PREFIX}/lib/${lib}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "missing ${path}: run scripts/windows/deps.sh")
    endif()
    list(APPEND files "${path}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${ZORVATEL_WINDOWS_PREFIX}/include;${ZORVATEL_WINDOWS_PREFIX}/include/SDL2")
endfunction()

zv_windows_library(SDL2::SDL2 libSDL2.dll.a)
zv_windows_library(SDL2_image::SDL2_image libSDL2_image.dll.a)
zv_windows_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.dll.a)
zv_windows_library(box2d::box2d libbox2d.a)
zv_windows_library(PkgConfig::SNDFILE libsndfile.dll.a)
zv_windows_library(PkgConfig::OPENAL libOpenAL32.dll.a)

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
