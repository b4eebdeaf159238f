# The browser build's native half: the drive files' generators must run
# here, at build time, so the project is built once more with the host's
# compiler. The browser tests also run its programs, headless, for the
# snapshots the page must match.

include(ExternalProject)

set(RASTERLAB_HOST_DIR ${CMAKE_BINARY_DIR}/host)
# Its layout is the same as this build's (cmake/Layout.cmake).
set(RASTERLAB_DRIVES_DIR ${RASTERLAB_HOST_DIR}/${RASTERLAB_DATA_INSTALL_DIR}/drives)
set(RASTERLAB_HOST_PROGRAMS_DIR ${RASTERLAB_HOST_DIR}/${RASTERLAB_PROGRAMS_INSTALL_DIR})
set(RASTERLAB_PAGE_KEYS ${RASTERLAB_HOST_DIR}/page/keys.js)

ExternalProject_Add(host
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${RASTERLAB_HOST_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRASTERLAB_TESTS=OFF -DRASTERLAB_BENCH=OFF
             -DRASTERLAB_WINDOW=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${RASTERLAB_HOST_DIR}
                --target drive_files page_keys ${RASTERLAB_PROGRAMS} practice
  INSTALL_COMMAND ""
  # Ninja decides what is out of date in there; this only asks it.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${RASTERLAB_DRIVES_DIR}/c/BGI/EGAVGA.BGI ${RASTERLAB_DRIVES_DIR}/e/BGI/EGAVGA.BGI
                   ${RASTERLAB_DRIVES_DIR}/e/BGI/LITT.CHR ${RASTERLAB_PAGE_KEYS}
  USES_TERMINAL_BUILD ON)

add_custom_target(drive_files DEPENDS host)
