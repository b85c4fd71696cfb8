#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PointerTarget.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A line (or lines) of text in its node's box, drawn by the platform with its font.
class Text : public ComponentOf<Text, PointerTarget> {
  public:
    // Words let touches through to what they sit on unless asked otherwise.
    Text() { raycastTarget = false; }

    const char* TypeName() const override { return "Text"; }

    std::string text;
    Color color = Color::White();
    /// In layout units.
    float fontSize = 48.0f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    /// Shrinks the text to fit its box instead of overflowing.
    bool bestFit = true;
    /// An outline drawn behind the glyphs; alpha 0 for none.
    Color outline = Color::Clear();
    /// A shadow under the glyphs and their outline, straight down by a tenth of the font size; alpha 0
    /// for none.
    Color shadow = Color::Clear();
    /// How wide the text wants to be: one line at its font size, as the platform measured it when it
    /// last drew `drawnText`, in layout units; 0 until then (and always without a window). Layouts
    /// that fit their items to their words read it.
    mutable float drawnWidth = 0.0f;
    mutable std::string drawnText;

    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
