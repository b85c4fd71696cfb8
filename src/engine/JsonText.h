#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// How much outside JSON text may ask for. The game's own files nest about 20 deep; a stored value, an
/// asset or a remote file nested deeper than this, or bigger, is refused before it is parsed, so that no
/// recursive walk of the result (copying, dumping, reading records) can run out of stack.
struct JsonLimits {
    int maxDepth = 128;
    std::size_t maxBytes = 16u << 20;
    /// Asset files may carry // and /* */ comments.
    bool comments = false;
};

/// The one way outside JSON text (stored values, assets, the remote file, scripts' inputs) is parsed.
/// Answers false, with `error` set to a short message that quotes none of the text, when the text is too
/// deep, too big or not JSON. Never throws.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits = {});
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
               const JsonLimits& limits = {});

/// The deepest nesting of arrays and objects in `text`, counted in one pass without parsing; stops
/// counting once `stopAbove` is passed.
int JsonNestingDepth(std::string_view text, int stopAbove);

}  // namespace engine
