# rasterlab_add_test(NAME SOURCES... [LIBS ...]): one GoogleTest program,
# its tests registered with CTest. The tests know where the build put the
# programs and the drive table.
function(rasterlab_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE rasterlab_warnings testsupport GTest::gtest_main GTest::gmock ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    RASTERLAB_DRIVES_DIR="${RASTERLAB_DRIVES_DIR}"
    RASTERLAB_DRIVES_FROM_PROGRAMS="${RASTERLAB_DRIVES_FROM_PROGRAMS}"
    RASTERLAB_WINDOW_MODULE_FROM_PROGRAMS="${RASTERLAB_WINDOW_MODULE_FROM_PROGRAMS}"
    RASTERLAB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(${name} drive_files)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
