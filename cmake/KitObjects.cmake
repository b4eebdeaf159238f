# rasterlab_kit_objects(TARGET...): these targets' objects go into the
# exercise kit too (exercise/CMakeLists.txt), which a check links with a
# student's file compiled by any compiler and linked without link-time
# optimisation. With GCC's link-time optimisation their objects carry
# ordinary code beside the optimiser's form (fat objects): the programs are
# still optimised across the library, and a check links the objects as they
# are. Another compiler's optimiser objects could not be linked that way,
# so there these targets are built without it.
function(rasterlab_kit_objects)
  if(NOT CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -ffat-lto-objects)
    else()
      set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
    endif()
  endforeach()
endfunction()
