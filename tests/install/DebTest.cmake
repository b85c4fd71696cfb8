# Builds the Debian package with CPack and checks its file list and its dependencies.
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DAPP_ID=… -DWITH_ICONS=ON|OFF -P DebTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# check(MESSAGE CONDITION...): stops the test with MESSAGE unless the condition holds.
function(check message)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message(STATUS "dpkg-deb is not installed; no Debian package is built")
  return()
endif()
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
find_program(CPACK cpack HINTS "${cmake_bin}" REQUIRED)
execute_process(COMMAND "${CPACK}" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check("cpack -G DEB failed: ${out}" rc EQUAL 0)
file(GLOB debs "${WORK_DIR}/*.deb")
list(LENGTH debs count)
check("expected one .deb in ${WORK_DIR}, found: ${debs}" count EQUAL 1)

execute_process(COMMAND "${DPKG_DEB}" -c ${debs} OUTPUT_VARIABLE files RESULT_VARIABLE rc)
check("dpkg-deb -c failed" rc EQUAL 0)
set(expected
    ./usr/bin/tavrin
    ./usr/share/tavrin/assets/config/GameConfig.json
    ./usr/share/tavrin/assets/levels/AllLevels.txt
    ./usr/share/applications/${APP_ID}.desktop
    ./usr/share/metainfo/${APP_ID}.metainfo.xml)
if(WITH_ICONS)
  list(APPEND expected ./usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
       ./usr/share/icons/hicolor/256x256/apps/${APP_ID}.png)
endif()
foreach(file IN LISTS expected)
  string(FIND "${files}" " ${file}\n" found)
  check("the package lacks ${file}:\n${files}" NOT found EQUAL -1)
endforeach()
# Nothing of the build tree or the tests travels with the game.
foreach(stray tests/ _tests CMakeFiles .o\n)
  string(FIND "${files}" "${stray}" found)
  check("the package carries '${stray}':\n${files}" found EQUAL -1)
endforeach()

execute_process(COMMAND "${DPKG_DEB}" -f ${debs} Package Depends OUTPUT_VARIABLE fields)
string(FIND "${fields}" "Package: tavrin" found)
check("package name: ${fields}" NOT found EQUAL -1)
if(WITH_ICONS)
  string(FIND "${fields}" "libsdl2" found)
  check("the package does not depend on SDL: ${fields}" NOT found EQUAL -1)
endif()
