#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "csvdata/TbFeedbackOption.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "ui/rate/UIFeedbackOption.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// While a rating dialog or the feedback form is open the player may leave for the store, a linked page
/// or a mail program any number of times; none of those returns should show an ad.
inline constexpr int kNoAdWhileRating = 9;

/// The feedback form: the choices of the feedback-option table in a shuffled order, "Other" (id 5)
/// always last, and a submit button that works while at least one choice is on. A choice whose row has
/// an address opens it (a mail for an address with "@") and closes the form.
class UIDlgFeedback : public UIFrame::UIDialog {
  public:
    /// The first choice row; the others are copies of it, each `optionSpacing` below the one before.
    engine::NodeRef objOptionTemplate;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSubmit;
    std::vector<engine::Ref<UIFeedbackOption>> lstOptions;
    float optionSpacing = 120.0f;

    /// The id of the choice that always comes last.
    static constexpr int kOtherId = 5;

    /// Loads the form into the scene's UI system and shows it; null without a UI system or a template.
    static UIDlgFeedback* Open();
    /// The rows in the order the form shows them: shuffled, the row of id 5 moved to the end.
    static std::vector<std::shared_ptr<const CsvData::TbFeedbackOption>> OrderedRows();

    void Show() override;
    void Hide() override;
    void Close();
    void Submit();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void InitOptions();
    void UpdateSubmit();

    engine::ConnectionSet connections_;
};

}  // namespace Tavrin
