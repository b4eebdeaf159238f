# Where rasterlab's parts live, installed and in the build tree alike (the
# build tree mirrors an installed copy, so both run the same way):
#
#   bin/rasterlab                  the launcher: `rasterlab PROGRAM`
#   LIBEXECDIR/rasterlab/PROGRAM   the programs, whose names are too generic
#                                  for bin/
#   DATADIR/rasterlab/drives       the drive table the programs read
#   LIBDIR/rasterlab/window.so     the window module they load to open a window
#   LIBDIR/rasterlab/exercise      the exercise kit: what a check compiles and
#                                  links a student's routine with
#
# The programs find the drive table and the module relative to themselves,
# by the paths between the install directories worked out here, so a copy installed
# anywhere (`cmake --install --prefix`), with any relative DATADIR (e.g.
# share/games) finds its files.

include(GNUInstallDirs)

set(RASTERLAB_PROGRAMS_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rasterlab)
set(RASTERLAB_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/rasterlab)
set(RASTERLAB_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/rasterlab)

# The paths between the parts. With relative install directories they do
# not depend on the prefix, so a copy can be installed anywhere.
file(RELATIVE_PATH RASTERLAB_DRIVES_FROM_PROGRAMS
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rasterlab ${CMAKE_INSTALL_FULL_DATADIR}/rasterlab/drives)
file(RELATIVE_PATH RASTERLAB_WINDOW_MODULE_FROM_PROGRAMS
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rasterlab ${CMAKE_INSTALL_FULL_LIBDIR}/rasterlab/window.so)
file(RELATIVE_PATH RASTERLAB_KIT_FROM_PROGRAMS
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rasterlab ${CMAKE_INSTALL_FULL_LIBDIR}/rasterlab/exercise)
file(RELATIVE_PATH RASTERLAB_PROGRAMS_FROM_BIN
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/rasterlab)

# The build tree's copy of the layout: under build/ as it is under the
# prefix, or, when an install directory is absolute, as it is under /.
if(IS_ABSOLUTE ${CMAKE_INSTALL_BINDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_LIBEXECDIR}
   OR IS_ABSOLUTE ${CMAKE_INSTALL_DATADIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(tree ${CMAKE_BINARY_DIR}/root)
  set(RASTERLAB_LAUNCHER_DIR ${tree}${CMAKE_INSTALL_FULL_BINDIR})
  set(RASTERLAB_PROGRAMS_DIR ${tree}${CMAKE_INSTALL_FULL_LIBEXECDIR}/rasterlab)
  set(RASTERLAB_DATA_DIR ${tree}${CMAKE_INSTALL_FULL_DATADIR}/rasterlab)
  set(RASTERLAB_MODULE_DIR ${tree}${CMAKE_INSTALL_FULL_LIBDIR}/rasterlab)
else()
  set(RASTERLAB_LAUNCHER_DIR ${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR})
  set(RASTERLAB_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/${RASTERLAB_PROGRAMS_INSTALL_DIR})
  set(RASTERLAB_DATA_DIR ${CMAKE_BINARY_DIR}/${RASTERLAB_DATA_INSTALL_DIR})
  set(RASTERLAB_MODULE_DIR ${CMAKE_BINARY_DIR}/${RASTERLAB_MODULE_INSTALL_DIR})
endif()
set(RASTERLAB_DRIVES_DIR ${RASTERLAB_DATA_DIR}/drives)
# The page's key map, generated from the key table (the browser build takes
# its native half's).
set(RASTERLAB_PAGE_KEYS ${CMAKE_BINARY_DIR}/page/keys.js)
set(RASTERLAB_KIT_DIR ${RASTERLAB_MODULE_DIR}/exercise)
