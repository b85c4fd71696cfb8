/*
 * Registers the shared components with the engine's ComponentRegistry, each under a string name.
 * Where a component has settings, a reader is passed along that copies JSON values into its
 * fields. Types registered without a reader take no settings from the template here.
 */
#include "common/CommonComponents.h"

#include "common/AutoShowPopup.h"
#include "common/ScanLight_Image.h"
#include "common/screenfit/SafeAreaFitSize.h"
#include "common/screenfit/ScreenFitPad.h"
#include "common/screenfit/UIResolutionAdaptation.h"
#include "engine/ComponentRegistry.h"

namespace Tavrin {

void RegisterCommonComponents() {
    using engine::ComponentRegistry;
    using engine::ReadField;
    // The string is the name templates use, so changing it breaks the templates that mention it.
    ComponentRegistry::Register<AutoShowPopup>("AutoShowPopup");
    ComponentRegistry::Register<ScreenFitPad>("ScreenFitPad");
    ComponentRegistry::Register<SafeAreaFitSize>("SafeAreaFitSize",
                                                 [](SafeAreaFitSize& c, const nlohmann::json& j) {
                                                     ReadField(j, "originTop", c._originTop);
                                                     ReadField(j, "originBottom", c._originBottom);
                                                 });
    ComponentRegistry::Register<UIFrame::UIResolutionAdaptation>(
        "UIResolutionAdaptation", [](UIFrame::UIResolutionAdaptation& c, const nlohmann::json& j) {
            ReadField(j, "anchoredPosition", c.anchoredPosition);
            ReadField(j, "localScale", c.localScale);
        });
    // ScanLight_Image copies color, width and angle into its material in SetShader, and takes
    // scanShader only when that material is first made. A value written after that has no effect
    // on the material by itself, whereas scanTime is read afresh during each sweep.
    ComponentRegistry::Register<ScanLight_Image>("ScanLight_Image",
                                                 [](ScanLight_Image& c, const nlohmann::json& j) {
                                                     ReadField(j, "scanTime", c.scanTime);
                                                     ReadField(j, "scanShader", c.scanShader);
                                                     ReadField(j, "color", c.color);
                                                     ReadField(j, "width", c.width);
                                                     ReadField(j, "angle", c.angle);
                                                 });
}

}  // namespace Tavrin
