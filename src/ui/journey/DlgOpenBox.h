#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "csvdata/TbBox.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Text.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A treasure box won on the map: it drops in, waits closed, opens at a tap to show the props inside,
/// and the next tap closes the dialog.
///
///   Down      (shown: "Down" plays once)           tap ignored
///   CloseIdle (end of "Down": "Idle Close" loops)  tap opens: "Open" once, the dialog's "Open", the light
///   Open      (the opening plays)                  tap ignored
///   OpenIdle  (end of "Open")                      tap hides, and the dialog goes 0.3 s later
class DlgOpenBox : public UIFrame::UIDialog {
  public:
    enum class BoxState : int32_t { Down = 0, CloseIdle = 1, Open = 2, OpenIdle = 3 };

    engine::Ref<engine::SkeletonAnimation> boxSkeleton;
    engine::NodeRef objOpenEffect;
    engine::NodeRef objRotate;
    engine::Ref<engine::Text> txtRotateCount;
    engine::NodeRef objSingle;
    engine::Ref<engine::Text> txtSingleCount;
    /// Covers the screen: the taps of the state machine.
    engine::Ref<engine::Button> btnTap;
    BoxState boxState = BoxState::Down;

    /// The counts of the box's props ("x2"); a kind the box doesn't hold is hidden.
    void SetData(const CsvData::TbBox& box);
    void Show() override;
    void OnTap();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void OnAnimationComplete(const std::string& name);

    engine::ConnectionSet listening_;
    engine::TimerHandle sound_;
    engine::TimerHandle close_;
};

}  // namespace Tavrin
