# The assets folder a build runs from (<build>/assets): links to what is authored in the source tree's
# assets/ plus what the build makes, so that generated files never land in the source tree and two
# builds never write the same file. levels/ is a folder of its own there because the build adds the
# level table to it.
function(tavrin_build_assets source dest)
  file(MAKE_DIRECTORY "${dest}/levels")
  file(GLOB entries RELATIVE "${source}" CONFIGURE_DEPENDS "${source}/*")
  list(REMOVE_ITEM entries levels)
  file(GLOB level_entries RELATIVE "${source}" CONFIGURE_DEPENDS "${source}/levels/*")
  # A table left in the source tree by an older build is not the one this build makes.
  list(REMOVE_ITEM level_entries levels/AllLevels.txt)
  foreach(entry IN LISTS entries level_entries)
    file(CREATE_LINK "${source}/${entry}" "${dest}/${entry}" SYMBOLIC)
  endforeach()
endfunction()
