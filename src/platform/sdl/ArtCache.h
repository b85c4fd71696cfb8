#pragma once
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/sdl/ProceduralArt.h"

namespace sdl {

/// The procedural pictures kept on disk between runs: drawing them takes a good part of a second, reading
/// them back a few milliseconds. The folder holds one file per art version, "art-<version>.bin"; the
/// version is a digest of the code that draws the pictures, made by the build, so any change to that
/// code makes a new file.
///
/// A file is only ever used whole and checked: of another version, cut short, damaged (its checksum does
/// not match) or holding other pictures than this build draws, it is ignored with a log line and the
/// pictures are drawn and written anew. Writing goes through a temporary file renamed into place, so a
/// reader never sees half a file; files of older versions are removed then.
class ArtCache {
  public:
    /// The pictures in the order of ProceduralArt::Names(); nullopt for a name that draws nothing.
    using Pictures = std::vector<std::optional<SpriteImage>>;

    /// A cache in `folder` (created when first written); an empty folder caches nothing.
    explicit ArtCache(std::string folder, std::string version = CurrentVersion());

    /// The digest of the art code of this build.
    static std::string CurrentVersion();
    const std::string& Path() const { return path_; }

    /// The stored pictures when the file holds a sound copy of this version's, else nothing.
    std::optional<Pictures> Load() const;
    /// Writes the pictures; false (logged) when the file cannot be written.
    bool Store(const Pictures& pictures) const;
    /// Every picture drawn on the processor's cores and stored for the next start. Once `stop` is asked,
    /// the drawing ends early: what it answers then is unfinished and nothing is stored.
    Pictures DrawAndStore(std::stop_token stop = {}) const;
    /// The stored pictures, or else DrawAndStore's. `fromCache` tells which.
    Pictures LoadOrDraw(bool* fromCache = nullptr, std::stop_token stop = {}) const;

  private:
    std::string folder_;
    std::string version_;
    std::string path_;
};

}  // namespace sdl
