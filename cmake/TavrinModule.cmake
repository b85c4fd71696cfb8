# One library per layer. Sources are globbed so that adding a class is adding its two files.
#
# A layer's library exports an include root of its own, made in the build tree, that holds only the
# layer's folders (links into src/). A layer therefore sees the headers of itself and of the layers it
# links (DEPS) and nothing above: an upward include does not compile.
function(tavrin_module name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
    get_filename_component(parent "${root}/${dir}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${dir}" "${root}/${dir}" SYMBOLIC)
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${sources})
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TAVRIN_LAYER_BATCH_SIZE})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES TAVRIN_LAYER_DIRS "${ARG_DIRS}" TAVRIN_LAYER_DEPS "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY TAVRIN_LAYERS ${name})
endfunction()

# The folders a layer may include from: its own and those of every layer below it that it links.
function(tavrin_visible_dirs name out)
  get_target_property(dirs ${name} TAVRIN_LAYER_DIRS)
  get_target_property(deps ${name} TAVRIN_LAYER_DEPS)
  get_property(layers GLOBAL PROPERTY TAVRIN_LAYERS)
  foreach(dep IN LISTS deps)
    if(dep IN_LIST layers)
      tavrin_visible_dirs(${dep} below)
      list(APPEND dirs ${below})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

# Writes the layer map the layer check reads: for each layer, its folders and the folders it sees.
function(tavrin_write_layer_map file)
  get_property(layers GLOBAL PROPERTY TAVRIN_LAYERS)
  set(text "# Made by CMake from src/CMakeLists.txt: the layers, their folders and what each one sees.\n")
  string(APPEND text "set(TAVRIN_LAYERS \"${layers}\")\n")
  foreach(layer IN LISTS layers)
    get_target_property(dirs ${layer} TAVRIN_LAYER_DIRS)
    tavrin_visible_dirs(${layer} visible)
    string(APPEND text "set(TAVRIN_LAYER_DIRS_${layer} \"${dirs}\")\n")
    string(APPEND text "set(TAVRIN_LAYER_SEES_${layer} \"${visible}\")\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()

# One test program per folder under tests/, discovered by CTest case by case. Each links
# tavrin_scratch_data_home (tests/CMakeLists.txt): the player's data folder stays out of reach of the tests.

function(tavrin_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # Tests are compiled without optimisation in every preset: it nearly halves their compile time, and the
  # code they test, the layers' libraries, keeps the preset's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tavrin_testsupport tavrin_scratch_data_home GTest::gmock
                                      GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TAVRIN_SOURCE_ASSETS="${TAVRIN_SOURCE_ASSETS}"
                                             TAVRIN_BUILD_ASSETS="${TAVRIN_BUILD_ASSETS}"
                                             TAVRIN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The tests run from the build's assets folder, which holds the level table the build makes.
  add_dependencies(${name} level_table)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
