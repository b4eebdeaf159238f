# What emscripten's linker needs of its environment, made the build's own:
# its JavaScript optimizer requires Debian's acorn, which Node.js finds only
# through NODE_PATH. Every link runs with it, so `cmake --build build-web`
# works from any shell, as the preset's build does.

find_path(RASTERLAB_NODE_PATH acorn/package.json
  PATHS /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "Where Node.js finds the acorn package emscripten's linker runs")
if(NOT RASTERLAB_NODE_PATH)
  message(FATAL_ERROR "emscripten's linker needs Node.js's acorn package (Debian: node-acorn, "
                      "which emscripten depends on); set RASTERLAB_NODE_PATH to where it lies")
endif()
foreach(lang IN ITEMS C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RASTERLAB_NODE_PATH})
endforeach()
