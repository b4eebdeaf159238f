# rasterlab_web_program(NAME [DIR]): the program as NAME.js and NAME.wasm in
# the site (or DIR), with the drive table inside it at the path an installed copy has
# (/rasterlab/share/rasterlab/drives beside /rasterlab/bin/NAME).
#
# Asyncify lets the program's blocking waits (ReadLn's wait for a key, the
# pace of drawing) return to the browser and resume where they were.

set(RASTERLAB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(RASTERLAB_WEB_MAIN_EXIT ${CMAKE_SOURCE_DIR}/screen/web/main_exit.js)

function(rasterlab_web_program name)
  set(dir ${RASTERLAB_SITE_DIR})
  if(ARGC GREATER 1)
    set(dir ${ARGV1})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  target_link_options(${name} PRIVATE
    "SHELL:--embed-file ${RASTERLAB_DRIVES_DIR}@/rasterlab/share/rasterlab/drives"
    "SHELL:--post-js ${RASTERLAB_WEB_MAIN_EXIT}"
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createRasterlabProgram
    -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH -sDYNAMIC_EXECUTION=0
    -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV']")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
    ${RASTERLAB_DRIVES_DIR}/c/BGI/EGAVGA.BGI ${RASTERLAB_DRIVES_DIR}/e/BGI/EGAVGA.BGI
    ${RASTERLAB_DRIVES_DIR}/e/BGI/LITT.CHR ${RASTERLAB_WEB_MAIN_EXIT})
endfunction()
