# rasterlab_add_routines(NAME ROUTINES sources... [EXERCISE source] [SHOWN sources...]
#                        [DEFINITIONS defs...] [LIBS libraries...]):
# routines in the programs' manner as the library NAME_routines (which
# links LIBS), whether a program's or routines of their own with no program
# (the textbook forms). The SHOWN routine files are embedded for the
# window's source panel, in NAME_routine_objects_sources.hpp
# (cmake/EmbedSources.cmake), namespace NAME.
#
# The EXERCISE file lists the routines a student may write in place of
# NAME's own (screen/exercise.hpp). With it, the routines' objects (one
# source file per routine a student may replace, and the watch
# declaration's) and NAME_exercise, the exercise table, become part of the
# exercise kit (exercise/CMakeLists.txt), which a check compiles the
# student's file against, with NAME_routines.hpp as its header.
function(rasterlab_add_routines name)
  cmake_parse_arguments(ARG "" "EXERCISE" "ROUTINES;SHOWN;DEFINITIONS;LIBS" ${ARGN})
  add_library(${name}_routine_objects OBJECT ${ARG_ROUTINES})
  if(ARG_SHOWN)
    rasterlab_embed_sources(${name}_routine_objects ${name} ${ARG_SHOWN})
  endif()
  target_include_directories(${name}_routine_objects PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name}_routine_objects PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${name}_routine_objects PUBLIC screen ${ARG_LIBS}
                        PRIVATE rasterlab_warnings)
  add_library(${name}_routines STATIC $<TARGET_OBJECTS:${name}_routine_objects>)
  target_include_directories(${name}_routines PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_routines PUBLIC screen ${ARG_LIBS})

  if(ARG_EXERCISE AND NOT EMSCRIPTEN)
    add_library(${name}_exercise STATIC ${ARG_EXERCISE})
    target_link_libraries(${name}_exercise PUBLIC ${name}_routines screen_exercise
                          PRIVATE rasterlab_warnings)
    rasterlab_kit_objects(${name}_routine_objects ${name}_exercise)
    set_property(GLOBAL APPEND PROPERTY RASTERLAB_EXERCISE_PROGRAMS ${name})
    set_property(GLOBAL PROPERTY RASTERLAB_EXERCISE_${name}_HEADERS
                 ${CMAKE_CURRENT_SOURCE_DIR}/${name}_routines.hpp)
  endif()
endfunction()

# rasterlab_add_program(NAME ROUTINES sources... [EXERCISE source] [SHOWN sources...]
#                       [DEFINITIONS defs...] [LIBS libraries...] [UNLISTED]):
# the program's routines as the library NAME_routines (rasterlab_add_routines;
# its tests link it too) and the program NAME from main.cpp, built with the
# drive files it reads (and the window module it loads) into the programs'
# directory (cmake/Layout.cmake) and installed there. build/bin/NAME links
# to it, for running it while developing. An UNLISTED program is not one of
# programs.txt's: it takes arguments, has no desktop entry or page of its
# own, and is run as a command of the launcher (RASTERLAB_COMMANDS).
function(rasterlab_add_program name)
  cmake_parse_arguments(ARG "UNLISTED" "EXERCISE" "ROUTINES;SHOWN;DEFINITIONS;LIBS" ${ARGN})
  rasterlab_add_routines(${name} ROUTINES ${ARG_ROUTINES} EXERCISE ${ARG_EXERCISE}
                         SHOWN ${ARG_SHOWN} DEFINITIONS ${ARG_DEFINITIONS} LIBS ${ARG_LIBS})

  add_executable(${name} main.cpp)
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
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${name}>
              ${CMAKE_BINARY_DIR}/bin/${name}
      VERBATIM)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${RASTERLAB_PROGRAMS_INSTALL_DIR})
  if(ARG_UNLISTED)
    set_property(GLOBAL APPEND PROPERTY RASTERLAB_COMMANDS ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY RASTERLAB_BUILT_PROGRAMS ${name})
  endif()
endfunction()
