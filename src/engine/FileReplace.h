#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Writes `bytes` to `path` beside it first and renames that over `path`, so that a crash or a full disk
/// leaves the old file or the new one, never half of one. On failure the old file is untouched, nothing
/// is left beside it, `error` says what went wrong and the answer is false.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
