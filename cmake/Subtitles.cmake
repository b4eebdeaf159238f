# The subtitles, from subtitles.txt: a C++ table of the Russian texts and
# their English lines (subtitle_table.cpp, in the build tree), which the
# record room is built with (screen/src/record/subtitles.hpp).
set(RASTERLAB_SUBTITLES_FILE ${PROJECT_SOURCE_DIR}/subtitles.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RASTERLAB_SUBTITLES_FILE})

function(rasterlab_subtitle_table output)
  file(STRINGS ${RASTERLAB_SUBTITLES_FILE} lines ENCODING UTF-8)
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([^|]*[^| \t])[ \t]*\\|[ \t]*([^|]*[^| \t])[ \t]*$")
      message(FATAL_ERROR "subtitles.txt: a line is the text, | and its English: ${line}")
    endif()
    set(text "${CMAKE_MATCH_1}")
    set(english "${CMAKE_MATCH_2}")
    foreach(part text english)
      string(REPLACE "\\" "\\\\" ${part} "${${part}}")
      string(REPLACE "\"" "\\\"" ${part} "${${part}}")
    endforeach()
    string(APPEND entries "        Subtitle{\"${text}\", \"${english}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "// Made from subtitles.txt by cmake/Subtitles.cmake: do not edit.

#include <array>

#include \"subtitles.hpp\"

namespace screen::detail {

std::span<const Subtitle> SubtitleTable() {
    static const std::array table{
${entries}    };
    return table;
}

}  // namespace screen::detail
" @ONLY)
endfunction()
