/*
 * Holds one choice row, and keeps its toggle and label references right when the row is copied.
 * The copy constructor records the links, and Awake or Setup, whichever comes first, resolves them
 * in the copy's own subtree.
 */
#include "ui/rate/UIFeedbackOption.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"

namespace Tavrin {

UIFeedbackOption::UIFeedbackOption(const UIFeedbackOption& other)
    : engine::ComponentOf<UIFeedbackOption>(other), id(other.id) {
    links_.Copy(other, other.links_, *this, other.toggle, toggle);
    links_.Copy(other, other.links_, *this, other.text, text);
}

void UIFeedbackOption::Awake() {
    links_.Resolve(*GetNode());
}

void UIFeedbackOption::Setup(int rowId, const std::string& label) {
    // The form calls this on fresh copies, perhaps before Awake; without resolving here the label
    // could not be set reliably.
    links_.Resolve(*GetNode());
    id = rowId;
    setStr(label);
}

std::string UIFeedbackOption::str() const {
    const engine::Text* label = text.Get();
    return label ? label->text : std::string();
}

void UIFeedbackOption::setStr(const std::string& label) {
    if (engine::Text* t = text.Get()) t->text = label;
}

// A row without a toggle counts as not chosen, so the form never reports it.
bool UIFeedbackOption::isSelected() const {
    const UIFrame::UIToggle* t = toggle.Get();
    return t && t->isOn();
}

void UIFeedbackOption::Load(UIFeedbackOption& option, const nlohmann::json& fields,
                            engine::TemplateContext& context) {
    context.Link(fields, "toggle", option.toggle);
    context.Link(fields, "text", option.text);
    engine::ReadField(fields, "id", option.id);
}

}  // namespace Tavrin
