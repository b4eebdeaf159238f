# The include rule, enforced by the build. Every C and C++ file of the
# project may include only what the targets it belongs to may use:
#
# - a room (screen_room() in screen/CMakeLists.txt) its own headers and
#   those of the rooms in its USES, and theirs, down to the bottom: never a
#   room above or beside it, by bare name or by a relative `../` path;
# - any other target (the programs, the tests, the benchmarks, the tools)
#   its own headers and those of the targets it links, as they show them:
#   the programs see `screen` (include/screen) and nothing of the inside;
# - a header of SDL, X11, libpng, zlib or giflib only where that library
#   is linked, so SDL and X11 stay in the window;
# - a header name belongs to one room, since rooms include each other's
#   headers by bare name;
# - where a room is built from several folders that declare PORTS, a
#   folder sees of the others only their port headers.
#
# The rule is read from the targets as they are declared, never written
# down twice: a new or renamed room needs nothing here. Each file is checked
# on its own (cmake/IncludeRuleCheck.cmake) and again only when it or the
# rooms change; every target waits for the check, so a forbidden include
# stops the build before anything compiles, naming the file, the line and
# the rule.

set(RASTERLAB_INCLUDE_RULE_CHECK ${CMAKE_CURRENT_LIST_DIR}/IncludeRuleCheck.cmake)

# The libraries whose headers lie on the compiler's default path, so that
# only the rule keeps them out: the target that links each, and its headers.
set(RASTERLAB_LIBRARY_HEADERS
  SDL2::SDL2 "^(SDL2/|SDL[_a-z0-9]*\\.h$|begin_code\\.h$|close_code\\.h$)"
  X11::X11 "^X11/"
  PNG::PNG "^png(conf|libconf)?\\.h$"
  ZLIB::ZLIB "^z(lib|conf)\\.h$"
  GIF::GIF "^gif_lib\\.h$"
  fmt::fmt-header-only "^fmt/")

# The kinds of file checked, and the kinds that are headers.
set(_rule_sources_regex "\\.(c|cc|cpp|h|hpp)$")
set(_rule_header_globs *.h *.hpp)

# _rule_targets(DIR OUT): every target defined in DIR and below.
function(_rule_targets dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _rule_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# _rule_property(TARGET PROPERTY OUT): the property's list, empty if unset.
function(_rule_property target property out)
  get_target_property(value ${target} ${property})
  if(NOT value)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# _rule_direct_links(TARGET OUT): what TARGET names in target_link_libraries.
function(_rule_direct_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    _rule_property(${target} INTERFACE_LINK_LIBRARIES links)
  else()
    _rule_property(${target} LINK_LIBRARIES links)
  endif()
  set(${out} "${links}" PARENT_SCOPE)
endfunction()

# _rule_shown(OUT ITEM...): the ITEMs and everything their usage requirements
# pass on: what a target that links them sees. A $<LINK_ONLY:...> link
# passes nothing on, which is how a static library's private links appear.
function(_rule_shown out)
  set(queue ${ARGN})
  set(shown)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^::@" OR item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(item MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    if(item MATCHES "\\$<" OR item IN_LIST shown)
      continue()
    endif()
    list(APPEND shown ${item})
    if(TARGET ${item})
      get_target_property(real ${item} ALIASED_TARGET)
      if(real)
        list(APPEND queue ${real})
      else()
        _rule_property(${item} INTERFACE_LINK_LIBRARIES next)
        list(APPEND queue ${next})
        # A library made of another target's objects shows what that one does.
        _rule_property(${item} SOURCES sources)
        foreach(source IN LISTS sources)
          if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]*)>$")
            list(APPEND queue ${CMAKE_MATCH_1})
          endif()
        endforeach()
      endif()
    endif()
  endwhile()
  set(${out} ${shown} PARENT_SCOPE)
endfunction()

# _rule_dirs(TARGET PROPERTY OUT): the include directories in PROPERTY that
# the rule can read: plain paths, or paths of the build tree.
function(_rule_dirs target property out)
  _rule_property(${target} ${property} entries)
  set(dirs)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^\\$<BUILD_INTERFACE:(.*)>$")
      set(entry "${CMAKE_MATCH_1}")
    endif()
    if(IS_ABSOLUTE "${entry}" AND NOT entry MATCHES "\\$<")
      cmake_path(SET entry NORMALIZE "${entry}")
      string(REGEX REPLACE "(.)/$" "\\1" entry "${entry}")
      list(APPEND dirs ${entry})
    endif()
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# _rule_is_ours(PATH OUT): whether PATH is one of the project's own files.
function(_rule_is_ours path out)
  cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${path}" NORMALIZE in_tree)
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${path}" NORMALIZE in_build)
  if(in_tree AND NOT in_build AND path MATCHES "${_rule_sources_regex}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# _rule_write(VAR VALUE...): VAR as one line of the manifest.
macro(_rule_write var)
  string(REGEX REPLACE "([\\\"$])" "\\\\\\1" _rule_value "${ARGN}")
  string(APPEND manifest "set(\"${var}\" \"${_rule_value}\")\n")
endmacro()

# _rule_places(): `places`, the rooms and then every target of ours that
# has files, with each target's files and folders.
macro(_rule_places)
  set(places ${rooms})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(foreign ${target} RASTERLAB_NOT_OURS)
    if(type STREQUAL "UTILITY" OR imported OR foreign OR target IN_LIST rooms)
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    _rule_property(${target} SOURCES sources)
    set(files)
    set(dirs)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
      _rule_is_ours("${source}" ours)
      if(ours)
        list(APPEND files ${source})
        cmake_path(GET source PARENT_PATH dir)
        list(APPEND dirs ${dir})
      endif()
    endforeach()
    # What a target shows without compiling anything (`screen`: the
    # public headers) is its own as well.
    set(shown_files)
    if(NOT sources)
      _rule_dirs(${target} INTERFACE_INCLUDE_DIRECTORIES shows)
      foreach(dir IN LISTS shows)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${dir}" NORMALIZE in_tree)
        if(in_tree)
          list(TRANSFORM _rule_header_globs PREPEND ${dir}/ OUTPUT_VARIABLE globs)
          file(GLOB_RECURSE found CONFIGURE_DEPENDS ${globs})
          list(APPEND shown_files ${found})
        endif()
      endforeach()
    endif()
    if(NOT files AND NOT shown_files)
      continue()
    endif()
    list(APPEND places ${target})
    set(files_of_${target} ${files})
    set(shown_files_of_${target} ${shown_files})
    list(REMOVE_DUPLICATES dirs)
    set(dirs_of_${target} ${dirs})
  endforeach()
endmacro()

# _rule_owners(): `checked`, every file, and who owns each. All of
# `all_of_FILE` must allow what it includes (its room, the targets that
# compile it, or the room and `screen` that both show a public header); one
# of `any_of_FILE` must (the targets beside a header no one names).
macro(_rule_owners)
  set(checked)
  set(header_names)
  foreach(place IN LISTS places)
    if(place IN_LIST rooms)
      _rule_property(${place} RASTERLAB_ROOM_DIRS dirs)
      _rule_property(${place} RASTERLAB_ROOM_PUBLIC_HEADERS public)
      set(files ${public})
      foreach(dir IN LISTS dirs)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*)
        list(FILTER found INCLUDE REGEX "${_rule_sources_regex}")
        list(APPEND files ${found})
        list(TRANSFORM _rule_header_globs PREPEND ${dir}/ OUTPUT_VARIABLE globs)
        file(GLOB headers CONFIGURE_DEPENDS ${globs})
        foreach(header IN LISTS headers)
          cmake_path(GET header FILENAME name)
          list(APPEND header_names ${name})
          list(APPEND room_headers_${name} ${header})
        endforeach()
      endforeach()
    else()
      set(files ${files_of_${place}} ${shown_files_of_${place}})
    endif()
    foreach(file IN LISTS files)
      list(APPEND all_of_${file} ${place})
      list(APPEND checked ${file})
    endforeach()
  endforeach()
  # The other headers beside a target's sources are the folder's.
  foreach(place IN LISTS places)
    foreach(dir IN LISTS dirs_of_${place})
      list(TRANSFORM _rule_header_globs PREPEND ${dir}/ OUTPUT_VARIABLE globs)
      file(GLOB headers CONFIGURE_DEPENDS ${globs})
      foreach(header IN LISTS headers)
        if(NOT DEFINED all_of_${header})
          list(APPEND any_of_${header} ${place})
          list(APPEND checked ${header})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES checked)
endmacro()

# _rule_views(): what each place sees: a room the rooms its USES name, and
# theirs; any other target what it links, as those show it. A room must see
# through its links no more than its USES say.
macro(_rule_views)
  set(libraries)
  set(pairs ${RASTERLAB_LIBRARY_HEADERS})
  while(pairs)
    list(POP_FRONT pairs library regex)
    list(APPEND libraries ${library})
    set(headers_of_${library} "${regex}")
  endwhile()
  foreach(place IN LISTS places)
    _rule_direct_links(${place} links)
    _rule_shown(shown ${links})
    set(sees ${place})
    set(libs)
    foreach(item IN LISTS shown)
      if(item IN_LIST places)
        list(APPEND sees ${item})
      elseif(item IN_LIST libraries)
        list(APPEND libs ${item})
      endif()
    endforeach()
    if(place IN_LIST rooms)
      set(declared ${place})
      set(queue ${place})
      while(queue)
        list(POP_FRONT queue room)
        _rule_property(${room} RASTERLAB_ROOM_USES uses)
        foreach(used IN LISTS uses)
          if(NOT used IN_LIST declared)
            list(APPEND declared ${used})
            list(APPEND queue ${used})
          endif()
        endforeach()
      endwhile()
      foreach(item IN LISTS sees)
        if(NOT item IN_LIST declared)
          get_target_property(name ${place} RASTERLAB_ROOM)
          message(FATAL_ERROR "The include rule: ${place} links ${item} outside its "
            "screen_room(${name} ... USES ...), which gives the ${name} room the include "
            "paths of ${item} and what it uses. Name it in USES if ${name} may use it, "
            "or link it as $<LINK_ONLY:${item}> for its symbols alone.")
        endif()
      endforeach()
      set(sees ${declared})
    endif()
    list(REMOVE_DUPLICATES sees)
    list(REMOVE_DUPLICATES libs)
    set(sees_${place} ${sees})
    set(libs_${place} ${libs})
    foreach(library IN LISTS libs)
      list(APPEND users_of_${library} ${place})
    endforeach()
  endforeach()
endmacro()

# _rule_manifest(): `manifest_file`, all the check needs to know, rewritten
# only when it changes.
macro(_rule_manifest)
  set(manifest "# Written by cmake/IncludeRule.cmake: the places, their files and what they see.\n")
  _rule_write(PLACES ${places})
  list(JOIN rooms "|" rooms_regex)
  _rule_write(ROOMS_REGEX "^(${rooms_regex})$")
  _rule_write(LIBRARIES ${libraries})
  foreach(library IN LISTS libraries)
    _rule_write(LIBRARY_HEADERS_${library} "${headers_of_${library}}")
    _rule_write(LIBRARY_USERS_${library} ${users_of_${library}})
  endforeach()
  set(all_dirs)
  foreach(place IN LISTS places)
    if(place IN_LIST rooms)
      get_target_property(label ${place} RASTERLAB_ROOM)
      _rule_property(${place} RASTERLAB_ROOM_DIRS dirs)
      _rule_write(ROOM_DIRS_${place} ${dirs})
      _rule_property(${place} RASTERLAB_ROOM_PORTS ports)
      _rule_write(ROOM_PORTS_${place} ${ports})
    else()
      set(label ${place})
    endif()
    _rule_write(LABEL_${place} ${label})
    _rule_write(SEES_${place} ${sees_${place}})
    _rule_write(LIBS_${place} ${libs_${place}})
    # Where the compiler looks for its headers: its own include
    # directories, and those shown by what it sees.
    get_target_property(type ${place} TYPE)
    set(path)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      _rule_dirs(${place} INCLUDE_DIRECTORIES path)
    endif()
    foreach(seen IN LISTS sees_${place})
      _rule_dirs(${seen} INTERFACE_INCLUDE_DIRECTORIES shows)
      list(APPEND path ${shows})
    endforeach()
    list(REMOVE_DUPLICATES path)
    _rule_write(PATH_${place} ${path})
    list(APPEND all_dirs ${path})
  endforeach()
  list(REMOVE_DUPLICATES all_dirs)
  _rule_write(ALL_DIRS ${all_dirs})
  # A room's public headers are shown through links in the build tree.
  foreach(room IN LISTS rooms)
    _rule_dirs(${room} INTERFACE_INCLUDE_DIRECTORIES shows)
    foreach(dir IN LISTS shows)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${dir}" NORMALIZE in_build)
      if(in_build)
        file(GLOB_RECURSE links LIST_DIRECTORIES false ${dir}/*)
        foreach(link IN LISTS links)
          _rule_write(OWNERS_${link} ${room})
        endforeach()
      endif()
    endforeach()
  endforeach()
  foreach(file IN LISTS checked)
    _rule_write(OWNERS_${file} ${all_of_${file}} ${any_of_${file}})
    _rule_write(ALL_OF_${file} ${all_of_${file}})
    _rule_write(ANY_OF_${file} ${any_of_${file}})
  endforeach()
  list(REMOVE_DUPLICATES header_names)
  foreach(name IN LISTS header_names)
    _rule_write(ROOM_HEADERS_NAMED_${name} ${room_headers_${name}})
  endforeach()
  set(rule_dir ${CMAKE_BINARY_DIR}/include-rule)
  set(manifest_file ${rule_dir}/manifest.cmake)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)
endmacro()

# _rule_checks(): one check per file; every target of ours waits for all
# of them.
macro(_rule_checks)
  set(stamps)
  foreach(file IN LISTS checked)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(stamp ${rule_dir}/${relative}.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DRULE_MANIFEST=${manifest_file} -DRULE_FILE=${file}
              -DRULE_STAMP=${stamp} -P ${RASTERLAB_INCLUDE_RULE_CHECK}
      DEPENDS ${file} ${manifest_file} ${RASTERLAB_INCLUDE_RULE_CHECK}
      COMMENT "Include rule: ${relative}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(include_rule DEPENDS ${stamps})
  foreach(place IN LISTS places)
    get_target_property(type ${place} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${place} include_rule)
    endif()
  endforeach()
endmacro()

# rasterlab_include_rule(): the check of every file, at the end of the top
# CMakeLists.txt once every target is defined.
function(rasterlab_include_rule)
  get_property(rooms GLOBAL PROPERTY RASTERLAB_ROOMS)
  _rule_targets(${CMAKE_SOURCE_DIR} targets)
  _rule_places()
  _rule_owners()
  _rule_views()
  _rule_manifest()
  _rule_checks()
endfunction()
