# Installs the build into a fresh prefix, checks that every piece is where a desktop looks for it, and
# starts the installed program headless from elsewhere: it must find its assets under that prefix.
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DVERSION=… -DAPP_ID=… -DWITH_ICONS=ON|OFF -P InstallTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")

# check(MESSAGE CONDITION...): stops the test with MESSAGE unless the condition holds.
function(check message)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${message}")
  endif()
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
check("cmake --install failed: ${err}" rc EQUAL 0)

set(expected
    bin/tavrin
    share/tavrin/assets/config/GameConfig.json
    share/tavrin/assets/levels/AllLevels.txt
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml)
if(WITH_ICONS)
  foreach(size 16 24 32 48 64 128 256 512)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  endforeach()
endif()
foreach(file IN LISTS expected)
  check("not installed: ${file}" EXISTS "${prefix}/${file}")
endforeach()

# From a folder of its own, with no hint where the assets are.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=TAVRIN_ASSETS
                        "${prefix}/bin/tavrin" --headless --seconds 2 --data-dir "${WORK_DIR}/data"
                        --log-file "${WORK_DIR}/run.log"
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
check("the installed program failed (exit ${rc})" rc EQUAL 0)
file(READ "${WORK_DIR}/run.log" log)
string(FIND "${log}" "[Resources] assets folder: ${prefix}/share/tavrin/assets" found)
check("the installed program did not read the installed assets:\n${log}" NOT found EQUAL -1)
string(FIND "${log}" "Ready -> Playing" found)
check("the installed program never started a game:\n${log}" NOT found EQUAL -1)

execute_process(COMMAND "${prefix}/bin/tavrin" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
check("tavrin --version said '${version}'" rc EQUAL 0 AND version STREQUAL "tavrin ${VERSION}\n")

# The desktop's own checkers, where the machine has them.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${prefix}/share/applications/${APP_ID}.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check("desktop-file-validate: ${out}" rc EQUAL 0 AND NOT out)
else()
  message(STATUS "desktop-file-validate is not installed; the desktop entry is not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${prefix}/share/metainfo/${APP_ID}.metainfo.xml"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check("appstreamcli validate: ${out}" rc EQUAL 0)
else()
  message(STATUS "appstreamcli is not installed; the AppStream metadata is not validated")
endif()
