# rasterlab_add_program(NAME ROUTINES sources... [DEFINITIONS defs...]):
# the program's routines as the library NAME_routines (its tests link it
# too) and the program NAME from main.cpp, built with the drive files it
# reads and installed into bin/.
function(rasterlab_add_program name)
  cmake_parse_arguments(ARG "" "" "ROUTINES;DEFINITIONS" ${ARGN})
  add_library(${name}_routines STATIC ${ARG_ROUTINES})
  target_include_directories(${name}_routines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name}_routines PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name}_routines PUBLIC screen PRIVATE rasterlab_warnings)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_routines rasterlab_warnings)
  add_dependencies(${name} drive_files)
  if(EMSCRIPTEN)
    rasterlab_web_program(${name})
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
