# rasterlab_embed_sources(TARGET NAMESPACE files...): the files' texts,
# embedded into TARGET at build time, for the window's source panel. A
# header TARGET_sources.hpp (in the build tree, on TARGET's include path)
# holds for each file NAME.cpp a screen::watch::SourceFile NAMESPACE::
# sources::NAME_cpp: its path from the project's top and its text. The
# header is made again whenever a file changes.
#
# Run as a script (cmake -P) it writes that header: OUTPUT, NAMESPACE,
# TOP and FILES (absolute paths, | between two) are given with -D.
if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" FILES "${FILES}")
  set(text "#pragma once\n\n// Made by cmake/EmbedSources.cmake from the files it names: do not edit.\n\n")
  string(APPEND text "#include <string_view>\n\n#include \"screen/watch.hpp\"\n\n")
  string(APPEND text "namespace ${NAMESPACE}::sources {\n")
  # The names are the files' own, as the watch lists name them.
  string(APPEND text "// NOLINTBEGIN(readability-identifier-naming)\n")
  foreach(file IN LISTS FILES)
    file(RELATIVE_PATH path ${TOP} ${file})
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER ${name} id)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR length "${digits} / 2")
    # The bytes as numbers: a source may hold anything a raw string could not.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND text "\ninline constexpr char ${id}_text[] = {${bytes}'\\0'};\n")
    string(APPEND text "inline constexpr screen::watch::SourceFile ${id}{\"${path}\", std::string_view(${id}_text, ${length})};\n")
  endforeach()
  string(APPEND text "// NOLINTEND(readability-identifier-naming)\n")
  string(APPEND text "\n}  // namespace ${NAMESPACE}::sources\n")
  file(WRITE ${OUTPUT}.new "${text}")
  file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT}.new)
  return()
endif()

set(RASTERLAB_EMBED_SOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(rasterlab_embed_sources target namespace)
  set(files)
  foreach(file IN LISTS ARGN)
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(header ${dir}/${target}_sources.hpp)
  string(REPLACE ";" "|" listed "${files}")
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} -DNAMESPACE=${namespace}
            -DTOP=${PROJECT_SOURCE_DIR} "-DFILES=${listed}" -P ${RASTERLAB_EMBED_SOURCES_SCRIPT}
    DEPENDS ${files} ${RASTERLAB_EMBED_SOURCES_SCRIPT}
    COMMENT "Embedding the source of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
