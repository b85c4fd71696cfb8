# Writes OUT, a source holding the art cache's version: a digest of every file in DIR (the code that draws
# the game's pictures). Rewritten only when the digest changes.
file(GLOB sources "${DIR}/*")
list(SORT sources)
set(digests "")
foreach(source IN LISTS sources)
  file(SHA256 "${source}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
set(text "// Made by the build from the art code's digest (cmake/ArtVersion.cmake).
namespace sdl {
extern const char* const kArtVersion;
const char* const kArtVersion = \"${version}\";
}  // namespace sdl
")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
