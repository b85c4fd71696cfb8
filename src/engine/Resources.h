#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Where the assets folder may be. Each entry may be empty (not given).
struct RootCandidates {
    /// Set by the app (`--assets DIR`) or a test through Resources::SetRoot.
    std::string explicitRoot;
    /// The value of the environment variable TAVRIN_ASSETS.
    std::string environment;
    /// The running program's file (from /proc/self/exe).
    std::string executable;
    /// The install prefix's share/tavrin/assets, when the build knows it.
    std::string installAssets;
};

/// Named resources under the assets folder.
///
/// The assets folder is, in this order: the explicit setting (SetRoot), else TAVRIN_ASSETS, else a folder
/// `assets` beside the executable, else `../share/tavrin/assets` relative to the executable's folder, else
/// the install prefix's share/tavrin/assets. The explicit setting and TAVRIN_ASSETS are taken as given
/// (a wrong one is logged, not skipped); the other places count only when they are folders.
///
/// Naming rule (the same for every kind of resource): a name is a relative path with '/' between folder
/// names, e.g. "Data/TbBox". Each lookup has a list of places (folders under the root) and a list of
/// extensions. In each place, in order, the file `<place>/<name>` is taken when it exists, else
/// `<place>/<name><ext>` for each extension in order. Every part of the path matches its folder or file
/// exactly when there is such an entry, else ignoring ASCII letter case ("Data" finds "data").
///
///   LoadText(name)  places: the root, then config, data, levels, ui, audio; extensions .txt .csv .json
///                   ("Data/TbBox" → data/TbBox.csv, "AllLevels" → levels/AllLevels.txt)
///   LoadJson(name)  places: config; extension .json ("GameConfig" → config/GameConfig.json)
///   templates       places: ui; extension .json (see Template)
///   SoundPath(name) places: audio; extensions .wav .ogg ("btnClick" → audio/btnClick.wav)
///   Path(name)      the places of LoadText; extensions .txt .csv .json .wav .ogg
///
/// A name that could leave the assets folder (absolute, a ".." part, a NUL byte) is refused with a log
/// line. A missing resource answers nullopt without a log line: the caller logs its own rule's text.
/// All functions may be called from any thread.
class Resources {
  public:
    /// Sets (or, with an empty path, clears) the explicit assets folder. Takes effect at once.
    static void SetRoot(std::string path);
    /// The assets folder in use, resolved on first use; nullopt when none was found (logged once).
    static std::optional<std::string> Root();
    /// The pure form of the root search, for tests: the first candidate that qualifies.
    static std::optional<std::string> FindRoot(const RootCandidates& candidates);
    /// Forgets the explicit setting and the resolved root (tests).
    static void Reset();

    /// The contents of a text resource, a leading UTF-8 byte-order mark removed.
    static std::optional<std::string> LoadText(std::string_view name);
    /// A configuration record by its short name, parsed. Not-JSON is logged and answers nullopt.
    static std::optional<nlohmann::json> LoadJson(std::string_view name);
    /// The file of a sound by name.
    static std::optional<std::string> SoundPath(std::string_view name);
    /// The file of any resource by name.
    static std::optional<std::string> Path(std::string_view name);

    /// The general lookup behind the others: `folders` are relative to the root ("" is the root itself).
    static std::optional<std::string> Find(std::string_view name, const std::vector<std::string>& folders,
                                           const std::vector<std::string>& extensions);
    /// Reads a whole file; nullopt when it can't be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    /// False (with a log line) for names that could leave the assets folder.
    static bool IsSafeName(std::string_view name);
};

}  // namespace engine
