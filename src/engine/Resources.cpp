/*
 * Finds asset files by loose names and loads them as text or JSON. The assets folder is resolved
 * once and cached behind a mutex; each lookup then checks the name, splits it at slashes and walks
 * down from that folder, letting letter case differ. The public loaders vary only in which folders
 * and extensions they try, and in what order. Failures come back as an empty optional, so callers
 * must check each result.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// `searched` is kept apart from `resolved` so that a search that found nothing is remembered too.
struct RootState {
    std::mutex mutex;
    std::string explicitRoot;
    std::optional<std::string> resolved;
    bool searched = false;
};

RootState& State() {
    static RootState state;
    return state;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Empty where /proc/self/exe can't be read; FindRoot then skips the folders beside the executable.
std::string ExecutablePath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 letters, must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entry of `dir` called `name`: exactly when it exists, else the first one (in name order, so the
// answer doesn't depend on the file system's listing order) that differs only in letter case.
std::optional<fs::path> Entry(const fs::path& dir, std::string_view name, bool wantDirectory) {
    auto fits = [&](const fs::path& p) { return wantDirectory ? IsDirectory(p) : IsFile(p); };
    fs::path exact = dir / std::string(name);
    if (fits(exact)) return exact;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> matches;
    for (const auto& e : it) {
        const std::string entryName = e.path().filename().string();
        if (EqualsIgnoringCase(entryName, name) && fits(e.path())) matches.push_back(e.path());
    }
    if (matches.empty()) return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

// Drops empty and "." parts: "ui//./icons/" gives "ui" and "icons". ".." is kept so that
// IsSafeName can refuse it. The parts are views into `name`, which must outlive them.
std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const size_t slash = name.find('/');
        auto part = name.substr(0, slash);
        if (!part.empty() && part != ".") parts.push_back(part);
        name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    }
    return parts;
}

// The empty entry is the assets folder itself. Order matters: the first folder with a match wins.
const std::vector<std::string> kAllFolders = {"", "config", "data", "levels", "ui", "audio"};

}  // namespace

void Resources::SetRoot(std::string path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.explicitRoot = std::move(path);
    // Forgetting the cached answer makes the next Root call search again.
    s.resolved.reset();
    s.searched = false;
}

void Resources::Reset() {
    SetRoot({});
}

// An explicit or environment folder is returned without checking that it exists, so a mistyped one
// gets Root's warning instead of being replaced by another folder. The later candidates count only
// if they exist.
std::optional<std::string> Resources::FindRoot(const RootCandidates& c) {
    if (!c.explicitRoot.empty()) return c.explicitRoot;
    if (!c.environment.empty()) return c.environment;
    if (!c.executable.empty()) {
        const fs::path exeDir = fs::path(c.executable).parent_path();
        for (const fs::path& p : {exeDir / "assets", exeDir / ".." / "share" / "tavrin" / "assets"}) {
            if (IsDirectory(p)) return p.lexically_normal().string();
        }
    }
    if (!c.installAssets.empty() && IsDirectory(c.installAssets)) return c.installAssets;
    return std::nullopt;
}

std::optional<std::string> Resources::Root() {
    auto& s = State();
    // Held through the whole search, so concurrent first callers search once. The mutex isn't
    // recursive: nothing called below may call Root or SetRoot.
    std::lock_guard lock(s.mutex);
    if (s.searched) return s.resolved;
    s.searched = true;
    RootCandidates c;
    c.explicitRoot = s.explicitRoot;
    if (const char* env = std::getenv("TAVRIN_ASSETS")) c.environment = env;
    c.executable = ExecutablePath();
#ifdef TAVRIN_INSTALL_ASSETS
    c.installAssets = TAVRIN_INSTALL_ASSETS;
#endif
    s.resolved = FindRoot(c);
    if (!s.resolved) {
        Log::Warning("[Resources] no assets folder found (set --assets DIR or TAVRIN_ASSETS)");
    } else if (!IsDirectory(*s.resolved)) {
        Log::Warning(fmt::format("[Resources] assets folder '{}' does not exist", *s.resolved));
    } else {
        Log::Info(fmt::format("[Resources] assets folder: {}", *s.resolved));
    }
    return s.resolved;
}

bool Resources::IsSafeName(std::string_view name) {
    bool safe = name.find('\0') == std::string_view::npos && !name.empty() && name.front() != '/';
    if (safe) {
        // Only a whole part ".." is refused: "ui/../x" fails, while "a..b" passes.
        for (auto part : SplitName(name)) {
            if (part == "..") safe = false;
        }
    }
    if (!safe) {
        // Keep the line printable whatever the name holds.
        std::string shown;
        for (char ch : name) shown += (static_cast<unsigned char>(ch) < 0x20) ? '?' : ch;
        Log::Error(fmt::format("[Resources] refused resource name '{}': it leaves the assets folder", shown));
    }
    return safe;
}

std::optional<std::string> Resources::Find(std::string_view name, const std::vector<std::string>& folders,
                                           const std::vector<std::string>& extensions) {
    if (name.empty()) return std::nullopt;
    if (!IsSafeName(name)) return std::nullopt;
    const auto root = Root();
    if (!root) return std::nullopt;
    const auto parts = SplitName(name);
    // A name such as "." passes the check but has no parts, and parts.back() below needs one.
    if (parts.empty()) return std::nullopt;
    for (const auto& folder : folders) {
        std::optional<fs::path> dir = fs::path(*root);
        if (!folder.empty()) dir = Entry(*dir, folder, true);
        // Walks every part but the last as a folder, and stops once one is missing.
        for (size_t i = 0; dir && i + 1 < parts.size(); ++i) dir = Entry(*dir, parts[i], true);
        if (!dir) continue;
        // The name as given comes before the extensions, and folder order outranks extension
        // order. For "intro" in {"", "config"} with {".txt", ".json"}, intro.json in the assets
        // folder beats config/intro.txt.
        if (auto f = Entry(*dir, parts.back(), false)) return f->string();
        for (const auto& ext : extensions) {
            if (auto f = Entry(*dir, std::string(parts.back()) + ext, false)) return f->string();
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets the fail state of `out`, not the bad state of `in`, so it gives an empty
    // string rather than nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto path = Find(name, kAllFolders, {".txt", ".csv", ".json"});
    if (!path) return std::nullopt;
    auto text = ReadFile(*path);
    // Strips the UTF-8 byte order mark, which would otherwise stick to the first word or column
    // name.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view name) {
    const auto path = Find(name, {"config"}, {".json"});
    if (!path) return std::nullopt;
    const auto text = ReadFile(*path);
    if (!text) return std::nullopt;
    nlohmann::json parsed;
    std::string error;
    // Bad JSON gives the same empty answer as a missing file; only the log line tells them apart.
    if (!ParseJson(*text, parsed, error, JsonLimits{.comments = true})) {
        Log::Error(fmt::format("[Resources] '{}' is not valid JSON: {}", name, error));
        return std::nullopt;
    }
    return parsed;
}

// If both formats exist in the same folder, the .wav wins.
std::optional<std::string> Resources::SoundPath(std::string_view name) {
    return Find(name, {"audio"}, {".wav", ".ogg"});
}

std::optional<std::string> Resources::Path(std::string_view name) {
    return Find(name, kAllFolders, {".txt", ".csv", ".json", ".wav", ".ogg"});
}

}  // namespace engine
