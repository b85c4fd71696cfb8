/*
 * Shows a progress value by setting an image's fill amount and a label's text. Either reference
 * may be empty; the other part is still updated.
 */
#include "uiframe/component/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Template.h"

namespace UIFrame {

UIProgressBar::UIProgressBar(const UIProgressBar& other) : UIBase(other) {
    links_.Copy(other, other.links_, *this, other.imgFill, imgFill);
    links_.Copy(other, other.links_, *this, other.txtText, txtText);
}

void UIProgressBar::SetProgress(float progress) {
    // Passes an empty string on, so a text set by an earlier call does not linger.
    SetProgress(progress, std::string());
}

void UIProgressBar::SetProgress(float progress, const std::string& text) {
    // NaN is caught first because std::clamp would let it through; 1.3 becomes 1 and -0.2 becomes
    // 0.
    if (engine::Image* fill = imgFill.Get())
        fill->fillAmount = std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f);
    if (engine::Text* label = txtText.Get()) label->text = text;
}

void UIProgressBar::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIBase::LoadFields(fields, context);
    context.Link(fields, "imgFill", imgFill);
    context.Link(fields, "txtText", txtText);
}

}  // namespace UIFrame
