/*
 * Parses JSON text only after two cheap checks on the raw characters have passed. Both ParseJson
 * overloads hand over to one template, which tests the byte count, then the bracket depth, then
 * runs the parser and turns its exceptions into false plus a message. The checks must stay ahead
 * of the parser, since they bound the work and the nesting it can meet.
 */
#include "engine/JsonText.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine {

int JsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside quotes don't count, so {"a":"[["} has depth 1. An escaped quote doesn't end
    // its string.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With stopAbove 128 the scan ends at depth 129, which is all the caller needs to
            // refuse the text.
            if (deepest > stopAbove) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closer must not take the depth below zero, or "]][[" would count as 0
            // instead of 2.
            --depth;
        }
    }
    return deepest;
}

namespace {

template <class Json>
bool Parse(std::string_view text, Json& out, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error =
            fmt::format("the text is {} bytes long, more than the {} allowed", text.size(), limits.maxBytes);
        return false;
    }
    // Brackets inside comments are counted too; that can only refuse a text, never let a deep one by.
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        error = fmt::format("the text nests deeper than {} levels", limits.maxDepth);
        return false;
    }
    try {
        // The assignment happens only after a complete parse, so a syntax error leaves `out` as it
        // was.
        out = Json::parse(text.begin(), text.end(), nullptr, true, limits.comments);
        return true;
    } catch (const typename Json::exception& e) {
        // The parser quotes the token it stopped at, which may be a whole megabyte-long string.
        constexpr std::size_t kLongest = 200;
        error = e.what();
        if (error.size() > kLongest) error = error.substr(0, kLongest) + "…";
        return false;
    }
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits) {
    return Parse(text, out, error, limits);
}

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string& error,
               const JsonLimits& limits) {
    return Parse(text, out, error, limits);
}

}  // namespace engine
