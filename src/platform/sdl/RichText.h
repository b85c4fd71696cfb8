#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace sdl {

/// A piece of a text drawn in one colour: the Text's own colour when `color` is empty.
struct TextRun {
    std::string text;
    std::optional<engine::Color> color;
};

/// Splits a text at its colour tags, "<color=#RRGGBB>…</color>" or "<color=#RRGGBBAA>…</color>" (tags
/// may nest, up to eight deep). A tag that is not one of these, or that goes deeper, stays as text.
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace sdl
