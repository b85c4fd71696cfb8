/*
 * Writes the bytes to a ".tmp" sibling, then renames it over the target.
 */
#include "engine/FileReplace.h"

#include <filesystem>
#include <fstream>

namespace engine {

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    std::error_code ec;
    {
        // The enclosing block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + temp + " for writing";
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes out buffered bytes so that a failed write shows in the check below.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            error = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built first, because remove overwrites ec.
        error = "cannot rename " + temp + " to " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
