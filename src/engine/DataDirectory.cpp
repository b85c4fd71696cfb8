/*
 * Decides where the player's files and the cache live and builds paths for single files. A folder
 * fixed with Set wins for the player's files; otherwise the XDG variable is used, then a folder
 * under the home directory. Get creates the folder when needed, and File goes through Get after
 * checking the name. An empty string means that no path could be given, so callers must test for
 * it.
 */
#include "engine/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine {

namespace {

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Override() {
    static std::string path;
    return path;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    // Falls back to the user database when HOME is unset or empty; the returned string is a copy
    // of the entry's text.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

std::string Resolve() {
    {
        // Guards only the override; the copy to return is made before the lock is released.
        std::lock_guard lock(Mutex());
        if (!Override().empty()) return Override();
    }
    // Relative values of XDG_DATA_HOME are to be ignored: they would move with the working folder.
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "tavrin").string();
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return (std::filesystem::path(home) / ".local" / "share" / "tavrin").string();
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the zero character in the set; without it the string would end
    // after the backslash.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

// Does not consult the folder fixed with Set, and does not create the one it names.
std::string DataDirectory::CacheFolder() {
    const std::string xdg = Environment("XDG_CACHE_HOME");
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "tavrin").string();
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return (std::filesystem::path(home) / ".cache" / "tavrin").string();
}

void DataDirectory::Set(const std::string& path) {
    std::string absolute = path;
    if (!path.empty()) {
        // Fixed now, so that a later change of the working folder does not move the player's files.
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        // If the path cannot be made absolute, it is kept as given. An empty path skips this and
        // removes the override.
        if (!ec) absolute = full.lexically_normal().string();
    }
    std::lock_guard lock(Mutex());
    Override() = absolute;
}

std::string DataDirectory::Get() {
    const std::string folder = Resolve();
    if (folder.empty()) {
        Log::Error(
            "[DataDirectory] no home folder is known (HOME is not set); the player's files cannot be kept");
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        // A failure is only logged; the path is still returned.
        if (ec)
            Log::Error(fmt::format("[DataDirectory] cannot create folder '{}' ({})", folder, ec.message()));
    }
    return folder;
}

std::string DataDirectory::File(const std::string& name) {
    if (!IsPlainFileName(name)) {
        Log::Error(fmt::format("[DataDirectory] refused file name '{}': it must be a plain file name", name));
        return {};
    }
    const std::string folder = Get();
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace engine
