#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/SkeletonAnimation.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// An owned trophy up close: its figure turning in its "Idle" animation. Any touch closes it.
class UIDlgTrophyView : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::SkeletonAnimation> trophySkeleton;
    /// Covers the whole screen: any touch closes the dialog.
    engine::Ref<engine::Button> btnClose;

    /// Shows the month's figure (replaced only when it differs from the one shown).
    void SetTrophy(int year, int month);

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    engine::Connection close_;
};

}  // namespace Tavrin
