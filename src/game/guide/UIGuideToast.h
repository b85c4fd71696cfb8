#pragma once
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Node.h"

namespace Tavrin {

/// The prop hint toast: a panel that slides down from the top edge while a prop is on ("tap a shape to
/// turn it", "place a single block"). Only one of its two panels is on screen at a time.
///
/// The panels hang from the top edge; their vertical anchored position is 0 while out of sight and
/// `shownPosition` while shown. That place is in canvas units, so it sits below the top bar at every
/// window size; the play screen draws the toast under the top bar and its pause menu.
class UIGuideToast : public engine::Component {
  public:
    const char* TypeName() const override { return "UIGuideToast"; }

    /// The toast made last, while it exists.
    static UIGuideToast* Instance() { return instance_.Get(); }

    engine::NodeRef guideRotate;
    engine::NodeRef guideConvert;
    /// The panel on screen, or none.
    engine::NodeRef nowShowGuide;
    /// Where a shown panel comes to rest: its vertical anchored position, in canvas units (the default
    /// is 0.1625 of the 1920-unit canvas; the play screen sets the place below its top bar).
    float shownPosition = -312.0f;
    float showTime = 0.5f;
    engine::Ease showEase = engine::Ease::OutQuad;
    float hideTime = 0.5f;
    engine::Ease hideEase = engine::Ease::InQuad;

    void ShowRotateGuide();
    void ShowConvertGuide();
    /// Slides the panel on screen back up; it disappears when it arrives and is forgotten at once.
    void HideGuide();

    void Awake() override;
    void OnDestroy() override;

  private:
    void SetNowShowGuide(engine::Node* showGuide);

    static inline engine::Ref<UIGuideToast> instance_;
};

}  // namespace Tavrin
