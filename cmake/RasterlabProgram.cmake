# rasterlab_add_program(NAME ROUTINES sources... [DEFINITIONS defs...]):
# the program's routines as the library NAME_routines (its tests link it
# too) and the program NAME from main.cpp, built with the drive files it
# reads into the programs' directory (cmake/Layout.cmake) and installed
# there. build/bin/NAME links to it, for running it while developing.
function(rasterlab_add_program name)
  cmake_parse_arguments(ARG "" "" "ROUTINES;DEFINITIONS" ${ARGN})
  add_library(${name}_routines STATIC ${ARG_ROUTINES})
  target_include_directories(${name}_routines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name}_routines PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name}_routines PUBLIC screen PRIVATE rasterlab_warnings)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_routines rasterlab_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RASTERLAB_PROGRAMS_DIR})
  add_dependencies(${name} drive_files)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${name}>
            ${CMAKE_BINARY_DIR}/bin/${name}
    VERBATIM)
  install(TARGETS ${name} RUNTIME DESTINATION ${RASTERLAB_PROGRAMS_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY RASTERLAB_BUILT_PROGRAMS ${name})
endfunction()
