# rasterlab_add_program(NAME ROUTINES sources... [WATCH source]
#                       [DEFINITIONS defs...]):
# the program's routines as the library NAME_routines (its tests link it
# too) and the program NAME from main.cpp, built with the drive files it
# reads (and the window module it loads) into the programs' directory
# (cmake/Layout.cmake) and installed there. build/bin/NAME links to it, for
# running it while developing. The WATCH file declares which globals the
# routines work in; it goes into the program itself, since nothing calls
# into it and a library member nothing calls is left out of the link.
function(rasterlab_add_program name)
  cmake_parse_arguments(ARG "" "WATCH" "ROUTINES;DEFINITIONS" ${ARGN})
  add_library(${name}_routines STATIC ${ARG_ROUTINES})
  target_include_directories(${name}_routines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name}_routines PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name}_routines PUBLIC screen PRIVATE rasterlab_warnings)

  add_executable(${name} main.cpp ${ARG_WATCH})
  target_link_libraries(${name} PRIVATE ${name}_routines rasterlab_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RASTERLAB_PROGRAMS_DIR})
  add_dependencies(${name} drive_files)
  if(EMSCRIPTEN)
    rasterlab_web_program(${name})
  endif()
  if(TARGET screen_window_module)
    add_dependencies(${name} screen_window_module)  # loaded when a window opens
  endif()
  # Mapping and relocating libstdc++ is most of a headless run's start-up.
  # The window module keeps the shared one: between the two pass only a
  # Display (created and destroyed on the module's side) and the screen's
  # plain data, never an exception or memory that the other side frees.
  if(RASTERLAB_STATIC_CXX_RUNTIME AND NOT RASTERLAB_SANITIZE AND NOT RASTERLAB_FUZZ
     AND NOT EMSCRIPTEN)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -Wl,--gc-sections)
  endif()
  if(NOT EMSCRIPTEN)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${name}>
              ${CMAKE_BINARY_DIR}/bin/${name}
      VERBATIM)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${RASTERLAB_PROGRAMS_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY RASTERLAB_BUILT_PROGRAMS ${name})
endfunction()
