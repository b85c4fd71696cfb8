# Lists every include in src/ that runs upward (to a layer the including layer does not link) and fails
# when there is one. The compiler refuses such an include too, but only the first of a translation unit
# and only in files that are compiled; this looks at every header, and at includes written relative to
# the including file, which the compiler would find beside it.
#
#   cmake -DSOURCE_DIR=<repository> -DLAYER_MAP=<build>/layers.cmake -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR OR NOT LAYER_MAP)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DLAYER_MAP=... -P CheckLayers.cmake")
endif()
include("${LAYER_MAP}")
set(src "${SOURCE_DIR}/src")

# The layer folders, longest first, so that "platform/sdl" is tried before a folder it starts with.
set(all_dirs "")
foreach(layer IN LISTS TAVRIN_LAYERS)
  foreach(dir IN LISTS TAVRIN_LAYER_DIRS_${layer})
    list(APPEND all_dirs "${dir}")
    set(owner_${dir} ${layer})
  endforeach()
endforeach()
list(SORT all_dirs COMPARE STRING ORDER DESCENDING)

# The layer folder a path under src/ belongs to, or "" for none.
function(folder_of path out)
  set(${out} "" PARENT_SCOPE)
  foreach(dir IN LISTS all_dirs)
    if(path MATCHES "^${dir}/")
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

set(problems "")
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp")
list(SORT files)
foreach(file IN LISTS files)
  folder_of("${file}" folder)
  if(folder STREQUAL "")
    list(APPEND problems "src/${file}: in no layer (add its folder to a layer in src/CMakeLists.txt)")
    continue()
  endif()
  set(layer ${owner_${folder}})
  get_filename_component(here "${file}" DIRECTORY)
  file(STRINGS "${src}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    # An include is first looked for beside the including file, then in the include roots.
    set(target "${included}")
    if(EXISTS "${src}/${here}/${included}")
      file(REAL_PATH "${src}/${here}/${included}" resolved)
      file(RELATIVE_PATH target "${src}" "${resolved}")
    endif()
    folder_of("${target}" target_folder)
    if(target_folder STREQUAL "" OR target_folder IN_LIST TAVRIN_LAYER_SEES_${layer})
      continue()
    endif()
    string(REPLACE ";" " " sees "${TAVRIN_LAYER_SEES_${layer}}")
    list(APPEND problems
         "src/${file}: includes \"${included}\" of ${target_folder}, which ${layer} does not link (it sees: ${sees})")
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  foreach(problem IN LISTS problems)
    message("${problem}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) run upward or sit outside the layers")
endif()
list(LENGTH files count)
message("layers hold: ${count} files checked")
