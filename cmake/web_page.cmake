# The browser build's program and page: zorvatel.js and zorvatel.wasm, the preloaded data
# (game.data, loaded by game.data.js), and the page itself from web/, all in page/ of the
# build folder, which is what a web server serves.
set(zv_page "${CMAKE_BINARY_DIR}/page")
add_executable(zorvatel src/web/web_main.cpp)
set_target_properties(zorvatel PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${zv_page}")
# EM_ASM names its arguments $0, $1...
target_compile_options(zorvatel PRIVATE ${ZV_WARNINGS} -Wno-dollar-in-identifier-extension)
target_link_libraries(zorvatel PRIVATE zv_app)
zv_include_root(zorvatel PRIVATE web web)
target_link_options(zorvatel PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
set_property(TARGET zorvatel APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")

file(GLOB_RECURSE zv_web_data CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/scenes/*.json" "${CMAKE_SOURCE_DIR}/assets/*")
# The levels' files go into packs (pack_N.data, listed in packs.json) fetched when first needed.
add_custom_command(OUTPUT ${zv_page}/game.data ${zv_page}/game.data.js ${zv_page}/packs.json
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web/stage_data.sh" "${CMAKE_SOURCE_DIR}" "${zv_page}"
  DEPENDS ${zv_web_data} "${CMAKE_SOURCE_DIR}/scripts/web/stage_data.sh"
          "${CMAKE_SOURCE_DIR}/scripts/web/split_packs.py" "${CMAKE_SOURCE_DIR}/tools/places.py"
  COMMENT "Packing the scenes and assets")

set(zv_page_files index.html page.js manifest.webmanifest)
set(zv_page_outputs)
foreach(file ${zv_page_files})
  add_custom_command(OUTPUT "${zv_page}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${zv_page}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
  list(APPEND zv_page_outputs "${zv_page}/${file}")
endforeach()
# The application icon: for installers (256 and 512 pixels, and one phones may cut to their
# own shape) and for the browser's tab.
set(zv_icons icon.png icon_48.png icon_512.png icon_maskable_512.png)
set(zv_icon_outputs)
foreach(icon ${zv_icons})
  add_custom_command(OUTPUT ${zv_page}/${icon}
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/${icon}" "${zv_page}/${icon}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/${icon}")
  list(APPEND zv_icon_outputs "${zv_page}/${icon}")
endforeach()
add_custom_command(OUTPUT ${zv_page}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web/sw.js -DDIR=${zv_page}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake
  DEPENDS zorvatel ${zv_page}/game.data ${zv_page}/game.data.js ${zv_page}/packs.json ${zv_icon_outputs} ${zv_page_outputs} "${CMAKE_SOURCE_DIR}/web/sw.js"
          "${CMAKE_SOURCE_DIR}/cmake/web_stamp.cmake")
# Precompressed copies of the finished page, for servers that send them as they are.
add_custom_command(OUTPUT ${zv_page}/compressed.stamp
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/web/compress.sh" "${zv_page}"
  COMMAND ${CMAKE_COMMAND} -E touch "${zv_page}/compressed.stamp"
  DEPENDS ${zv_page}/sw.js "${CMAKE_SOURCE_DIR}/scripts/web/compress.sh"
  COMMENT "Compressing the page")
add_custom_target(zorvatel_page ALL DEPENDS ${zv_page}/compressed.stamp)
