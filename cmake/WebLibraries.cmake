# The browser build's zlib, libpng and giflib: compiled to WebAssembly from
# Debian's source packages, which `./rasterlab web` unpacks into
# RASTERLAB_WEB_SOURCES. They stand in for the host's find_package results
# under the same target names, so the library links them unchanged.

set(RASTERLAB_WEB_SOURCES ${CMAKE_SOURCE_DIR}/build-web-sources CACHE PATH
    "Debian source packages of zlib, libpng1.6 and giflib, unpacked")

# web_source_dir(VAR PATTERN): the one unpacked directory matching PATTERN.
function(web_source_dir out pattern)
  file(GLOB found LIST_DIRECTORIES true ${RASTERLAB_WEB_SOURCES}/${pattern})
  list(FILTER found EXCLUDE REGEX "\\.(dsc|tar\\..*)$")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${RASTERLAB_WEB_SOURCES}/${pattern} not found: "
                        "`./rasterlab web` fetches Debian's sources first")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

web_source_dir(ZLIB_SOURCE_DIR zlib-*)
web_source_dir(PNG_SOURCE_DIR libpng1.6-*)
web_source_dir(GIF_SOURCE_DIR giflib-*)

# web_library(NAME ALIAS DIR SOURCES...): a static library of DIR's sources,
# compiled without the project's warnings (it is not our code).
function(web_library name alias dir)
  list(TRANSFORM ARGN PREPEND ${dir}/)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} SYSTEM PUBLIC ${dir})
  target_compile_options(${name} PRIVATE -w)
  set_target_properties(${name} PROPERTIES RASTERLAB_NOT_OURS ON)  # nor the include rule's
  add_library(${alias} ALIAS ${name})
endfunction()

web_library(web_zlib ZLIB::ZLIB ${ZLIB_SOURCE_DIR}
  adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
  infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c)
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)

# libpng's configuration header as its own build writes it by default.
set(PNG_CONFIG_DIR ${CMAKE_BINARY_DIR}/web-libpng)
configure_file(${PNG_SOURCE_DIR}/scripts/pnglibconf.h.prebuilt ${PNG_CONFIG_DIR}/pnglibconf.h COPYONLY)
web_library(web_png PNG::PNG ${PNG_SOURCE_DIR}
  png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c)
target_include_directories(web_png SYSTEM PUBLIC ${PNG_CONFIG_DIR})
target_link_libraries(web_png PUBLIC web_zlib)

web_library(web_gif GIF::GIF ${GIF_SOURCE_DIR}
  dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
  openbsd-reallocarray.c quantize.c)

# fmt, header-only from Debian's libfmt-dev as the native build takes it:
# the record room writes the shortest digits of a double with it. Only its
# own folder is shown, never the host's whole include directory.
set(RASTERLAB_WEB_FMT_HEADERS /usr/include/fmt CACHE PATH "fmt's headers (Debian's libfmt-dev)")
if(NOT EXISTS ${RASTERLAB_WEB_FMT_HEADERS}/format-inl.h)
  message(FATAL_ERROR "${RASTERLAB_WEB_FMT_HEADERS}/format-inl.h not found: install libfmt-dev")
endif()
set(FMT_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-fmt)
file(MAKE_DIRECTORY ${FMT_WEB_INCLUDE})
file(CREATE_LINK ${RASTERLAB_WEB_FMT_HEADERS} ${FMT_WEB_INCLUDE}/fmt SYMBOLIC)
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
set_target_properties(fmt::fmt-header-only PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1
  INTERFACE_INCLUDE_DIRECTORIES ${FMT_WEB_INCLUDE})
