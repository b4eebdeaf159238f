# The programs, from programs.txt: RASTERLAB_PROGRAMS lists their names,
# RASTERLAB_PROGRAM_<name>_LABEL holds what the page's button says of each
# and RASTERLAB_PROGRAM_<name>_SUMMARY what its desktop entry says.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs.txt)
file(STRINGS ${PROJECT_SOURCE_DIR}/programs.txt program_lines REGEX "^[a-z]")
set(RASTERLAB_PROGRAMS)
foreach(line IN LISTS program_lines)
  if(NOT line MATCHES "^([a-z]+)[ \t]+([^|]*[^| \t])[ \t]*\\|[ \t]*([^|]+)$")
    message(FATAL_ERROR "programs.txt: a line is a name, the page's label, | and the summary: ${line}")
  endif()
  list(APPEND RASTERLAB_PROGRAMS ${CMAKE_MATCH_1})
  set(RASTERLAB_PROGRAM_${CMAKE_MATCH_1}_LABEL "${CMAKE_MATCH_2}")
  set(RASTERLAB_PROGRAM_${CMAKE_MATCH_1}_SUMMARY "${CMAKE_MATCH_3}")
endforeach()

# rasterlab_add_programs(): each program's folder, once; a program without
# a folder of its name is built in another's.
function(rasterlab_add_programs)
  foreach(program IN LISTS RASTERLAB_PROGRAMS)
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${program})
      add_subdirectory(${program})
    endif()
  endforeach()
endfunction()

# The list and the programs built must agree.
function(rasterlab_check_programs)
  foreach(program IN LISTS RASTERLAB_PROGRAMS)
    if(NOT TARGET ${program})
      message(FATAL_ERROR "programs.txt names ${program}, which no rasterlab_add_program() builds")
    endif()
  endforeach()
  get_property(built GLOBAL PROPERTY RASTERLAB_BUILT_PROGRAMS)
  foreach(program IN LISTS built)
    if(NOT program IN_LIST RASTERLAB_PROGRAMS)
      message(FATAL_ERROR "${program} is built but missing from programs.txt")
    endif()
  endforeach()
endfunction()
