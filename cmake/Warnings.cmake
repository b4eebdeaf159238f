# Every target of the project builds with the same strict warnings. They are
# errors only in the project's own presets and CI (CMAKE_COMPILE_WARNING_AS_ERROR),
# never in someone else's build: a new compiler's false positive must not
# stop a packager.
add_library(rasterlab_warnings INTERFACE)
target_compile_options(rasterlab_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wcast-align -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual>)
# GCC 12 warns of an overlapping memcpy deep in std::string when a literal
# is put in front of a string ("(" + number): a false positive, GCC bug
# 105329, fixed in GCC 13. Silenced for GCC 12 alone, so that a packager's
# -Werror build passes and a later GCC still checks.
target_compile_options(rasterlab_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

if(RASTERLAB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzzers need the library's own code instrumented for coverage, not
# only their entry points.
if(RASTERLAB_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Link-time optimisation lets the programs inline PutPixel across the
# library boundary. GCC 12 then re-runs its string-overflow analysis on
# inlined std::string code and reports a known false positive.
target_link_options(rasterlab_warnings INTERFACE
  $<$<BOOL:${CMAKE_INTERPROCEDURAL_OPTIMIZATION}>:-Wno-stringop-overflow>)
