/*
 * Builds a choice row for each row of the feedback table, follows the toggles and reports what the
 * player picked. OnCreate connects the buttons and builds the rows in a shuffled order that later
 * shows keep, as Show only clears the toggles. A toggle change runs UpdateSubmit, which switches
 * the submit button, and Submit reads the same toggles again. Show and Hide also set the ad
 * manager's shared count, so Close, Submit and a followed link all leave through Hide.
 */
#include "ui/rate/UIDlgFeedback.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "game/core/Game.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "uiframe/UISystem.h"
#include "uiframe/component/UIUrlObject.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AdManager;
using RowPtr = std::shared_ptr<const CsvData::TbFeedbackOption>;

}  // namespace

UIDlgFeedback* UIDlgFeedback::Open() {
    UIFrame::UISystem* system = UIFrame::UISystem::Existing();
    UIDlgFeedback* dialog = system ? system->LoadUI<UIDlgFeedback>() : nullptr;
    if (dialog) dialog->Show();
    return dialog;
}

std::vector<RowPtr> UIDlgFeedback::OrderedRows() {
    // A vector of its own, so shuffling leaves the table's order alone; the rows themselves are
    // shared and const.
    std::vector<RowPtr> rows = CsvData::TbFeedbackOptionList::List();
    // Fisher-Yates shuffle from the back: each place i takes a row drawn from places 0 to i. It
    // relies on Range leaving out its upper bound, so with five rows the first draw is from 0 to
    // 4.
    for (int i = static_cast<int>(rows.size()) - 1; i > 0; --i)
        std::swap(rows[size_t(i)], rows[size_t(engine::Random::Range(0, i + 1))]);
    const auto other =
        std::find_if(rows.begin(), rows.end(), [](const RowPtr& r) { return r->Id == kOtherId; });
    // Rotating moves that one row to the end and keeps the shuffled order of the rest: ids 3, 5,
    // 1, 2 become 3, 1, 2, 5. Without a row of that id the shuffle stands as it is.
    if (other != rows.end()) std::rotate(other, other + 1, rows.end());
    return rows;
}

void UIDlgFeedback::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* close = btnClose.Get()) connections_ += close->onClick.Connect([this] { Close(); });
    if (engine::Button* submit = btnSubmit.Get())
        connections_ += submit->onClick.Connect([this] { Submit(); });
    InitOptions();
}

void UIDlgFeedback::InitOptions() {
    engine::Node* templ = objOptionTemplate.Get();
    if (!templ) return;
    engine::Node* parent = templ->Parent();
    const std::vector<RowPtr> rows = OrderedRows();
    // Copies are taken before the template row is filled in, so that none inherits its link.
    std::vector<engine::Node*> nodes;
    // Row 0 uses the template node itself and later rows use copies, so nodes[i] belongs to
    // rows[i]; the second loop depends on that match.
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* node = templ;
        if (i > 0 && parent) {
            node = parent->AddChild(templ->Clone(), templ->SiblingIndex() + int(i));
            node->SetName(fmt::format("{}_{}", templ->Name(), i));
            // Offsets count from the template's own position: at a spacing of 120, row 2 sits 240
            // below it.
            node->SetAnchoredPosition(templ->AnchoredPosition() -
                                      engine::Vec2{0.0f, optionSpacing * float(i)});
        }
        nodes.push_back(node);
    }
    lstOptions.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        auto* option = nodes[i]->GetComponent<UIFeedbackOption>();
        // A node without the option component is passed over, so lstOptions can be shorter than
        // the table and its indexes need not match the rows.
        if (!option) continue;
        option->Setup(rows[i]->Id, rows[i]->Text);
        lstOptions.emplace_back(option);
        if (UIFrame::UIToggle* toggle = option->toggle.Get())
            connections_ += toggle->onValueChanged.Connect([this](bool) { UpdateSubmit(); });
        engine::Text* label = option->text.Get();
        if (!label || rows[i]->Url.empty()) continue;
        // The label has to take pointer hits itself for the link on it to be clicked.
        label->raycastTarget = true;
        auto* link = label->GetNode()->AddComponent<UIFrame::UIUrlObject>();
        link->urlStr = rows[i]->Url;
        // Following the link hides the form directly rather than through Close, so no "close"
        // event is logged for it.
        connections_ += link->onClick.Connect([this] { Hide(); });
    }
    // With an empty table no row was filled in, and the bare template row would otherwise stay
    // visible.
    if (nodes.empty()) templ->SetActive(false);
}

// Counts over all the choices each time instead of trusting the changed value, since switching one
// off may leave others on.
void UIDlgFeedback::UpdateSubmit() {
    const bool any =
        std::any_of(lstOptions.begin(), lstOptions.end(),
                    [](const engine::Ref<UIFeedbackOption>& o) { return o.Get() && o->isSelected(); });
    if (engine::Button* submit = btnSubmit.Get()) submit->interactable = any;
}

void UIDlgFeedback::Show() {
    UIDialog::Show();
    // Choices from an earlier showing are cleared without notifying, so UpdateSubmit does not run
    // and the submit button is switched off by hand below.
    for (const auto& ref : lstOptions)
        if (UIFeedbackOption* option = ref.Get())
            if (UIFrame::UIToggle* toggle = option->toggle.Get()) toggle->SetIsOnWithoutNotify(false);
    if (engine::Button* submit = btnSubmit.Get()) submit->interactable = false;
    AdManager::focusAdIgoneNum = kNoAdWhileRating;
}

void UIDlgFeedback::Hide() {
    UIDialog::Hide();
    AdManager::focusAdIgoneNum = 0;
}

void UIDlgFeedback::Close() {
    Hide();
    ScreenAnalytics::LogEvent("feedback", {{"close_type", "close"}});
}

void UIDlgFeedback::Submit() {
    int chosen = 0;
    int lastId = 0;
    for (const auto& ref : lstOptions) {
        UIFeedbackOption* option = ref.Get();
        if (!option || !option->isSelected()) continue;
        Orvane::Toolkits::GameAnalytics::OnCustomEvent(fmt::format("feedback_q{0}", option->id));
        ++chosen;
        lastId = option->id;
    }
    // With nothing chosen the form stays open and neither the rate module nor the "feedback" event
    // hears of it.
    if (chosen == 0) return;
    Hide();
    Game::Instance().Rate().OnFeedbackSubmit();
    // lastId is the last chosen row in the shown order, not the highest id. It goes out less one
    // and padded to three digits: id 5 is sent as "004".
    ScreenAnalytics::LogEvent("feedback",
                              {{"close_type", "submit"},
                               {"choose_num", static_cast<int>(CsvData::TbFeedbackOptionList::List().size())},
                               {"choose_id", fmt::format("{:03d}", lastId - 1)}});
}

// OnCreate connects the buttons and places the rows from these fields, so a value set after it no
// longer moves the rows.
void UIDlgFeedback::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "objOptionTemplate", objOptionTemplate);
    context.Link(f, "btnClose", btnClose);
    context.Link(f, "btnSubmit", btnSubmit);
    engine::ReadField(f, "optionSpacing", optionSpacing);
}

}  // namespace Tavrin
