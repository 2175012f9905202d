# zorvatel.exe: a program of the GUI subsystem (no console window on a double click), with
# the game's icon and a manifest (packaging/windows/), its C and C++ runtimes linked in.
set(zv_icon "${CMAKE_BINARY_DIR}/zorvatel.ico")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${zv_icon}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/packaging/windows/png_to_ico.py"
    "${CMAKE_SOURCE_DIR}/assets/icon.png" "${zv_icon}"
  DEPENDS "${CMAKE_SOURCE_DIR}/assets/icon.png" "${CMAKE_SOURCE_DIR}/packaging/windows/png_to_ico.py")
configure_file(packaging/windows/zorvatel.rc.in "${CMAKE_BINARY_DIR}/zorvatel.rc" @ONLY)
set_source_files_properties("${CMAKE_BINARY_DIR}/zorvatel.rc" PROPERTIES
  OBJECT_DEPENDS "${zv_icon};${CMAKE_SOURCE_DIR}/packaging/windows/zorvatel.manifest")
add_executable(zorvatel WIN32 src/windows/windows_main.cpp "${CMAKE_BINARY_DIR}/zorvatel.rc")
target_compile_options(zorvatel PRIVATE ${ZV_WARNINGS})
target_link_libraries(zorvatel PRIVATE zv_app)
target_link_options(zorvatel PRIVATE -static-libgcc -static-libstdc++ -static)
