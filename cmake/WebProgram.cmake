# rasterlab_web_program(NAME [DIR]): the program as NAME.js and NAME.wasm in
# the directory the site is assembled from (or DIR), with the drive table
# inside it. In its file system the
# program and the table lie as in an installed copy (cmake/Layout.cmake),
# under /rasterlab, and /proc/self/exe names the program, so it finds the
# table as it does anywhere else.
#
# Asyncify lets the program's blocking waits (ReadLn's wait for a key, the
# pace of drawing) return to the browser and resume where they were. It
# instruments every function that might be on the stack at such a wait, and
# any that calls through a pointer might; the code below never is, though
# it calls through pointers: the C libraries (their callbacks only write
# files), the C library's formatting, and the C++ library's run-time type
# support. Left out, the program is smaller and that code runs at full
# speed (PNG and GIF encoding). The C++ library's streams and locales are
# not in the programs at all (./rasterlab lint keeps them out).
set(RASTERLAB_WEB_NEVER_WAITS
    "png_*" "deflate*" "_tr_*" "crc32*" "adler32*" "EGif*" "Gif*"
    "printf_core" "fmt_fp" "__fwritex" "fwrite"
    "__cxxabiv1::*")
list(JOIN RASTERLAB_WEB_NEVER_WAITS "\",\"" never_waits)
# A response file: the names hold commas and spaces.
set(RASTERLAB_WEB_NEVER_WAITS_FILE ${CMAKE_BINARY_DIR}/web-pre/never_waits.json)
file(CONFIGURE OUTPUT ${RASTERLAB_WEB_NEVER_WAITS_FILE} CONTENT "[\"${never_waits}\"]\n")

set(RASTERLAB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
# Linked here, and put in the site only once the whole build is done.
set(RASTERLAB_WEB_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/web-programs)
set(RASTERLAB_WEB_MAIN_EXIT ${CMAKE_SOURCE_DIR}/screen/web/main_exit.js)
set(RASTERLAB_WEB_ROOT /rasterlab)

function(rasterlab_web_program name)
  set(dir ${RASTERLAB_WEB_PROGRAMS_DIR})
  if(ARGC GREATER 1)
    set(dir ${ARGV1})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  set(PROGRAM_PATH ${RASTERLAB_WEB_ROOT}/${RASTERLAB_PROGRAMS_INSTALL_DIR}/${name})
  set(pre_js ${CMAKE_BINARY_DIR}/web-pre/${name}.js)
  configure_file(${CMAKE_SOURCE_DIR}/screen/web/program_place.js.in ${pre_js} @ONLY)
  target_link_options(${name} PRIVATE
    "SHELL:--embed-file ${RASTERLAB_DRIVES_DIR}@${RASTERLAB_WEB_ROOT}/${RASTERLAB_DATA_INSTALL_DIR}/drives"
    "SHELL:--pre-js ${pre_js}"
    "SHELL:--post-js ${RASTERLAB_WEB_MAIN_EXIT}"
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${RASTERLAB_WEB_NEVER_WAITS_FILE}
    -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createRasterlabProgram
    -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH -sDYNAMIC_EXECUTION=0
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
    ${RASTERLAB_DRIVES_DIR}/c/BGI/EGAVGA.BGI ${RASTERLAB_DRIVES_DIR}/e/BGI/EGAVGA.BGI
    ${RASTERLAB_DRIVES_DIR}/e/BGI/LITT.CHR ${pre_js} ${RASTERLAB_WEB_MAIN_EXIT}
    ${RASTERLAB_WEB_NEVER_WAITS_FILE})
endfunction()
