/*
 * Fills in the question and captions, and turns a click on either button into Close with true or
 * false, which the base class passes to the stored callback.
 */
#include "uiframe/UIDlgAsk.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"

namespace UIFrame {

void UIDlgAsk::OnCreate() {
    UIDialogYesOrNo::OnCreate();
    // The click handlers hold a Ref instead of `this`, so a click that arrives after the dialog is
    // gone does nothing.
    engine::Ref<UIDlgAsk> self(this);
    if (engine::Button* yes = btnYes.Get())
        buttons_ += yes->onClick.Connect([self] {
            if (UIDlgAsk* dlg = self.Get()) dlg->Close(true);
        });
    if (engine::Button* no = btnNo.Get())
        buttons_ += no->onClick.Connect([self] {
            if (UIDlgAsk* dlg = self.Get()) dlg->Close(false);
        });
}

void UIDlgAsk::Show(const std::string& info, std::function<void(bool)> onClosed) {
    Show(std::move(onClosed));
    if (engine::Text* text = txtInfo.Get()) text->text = info;
}

void UIDlgAsk::Show(const std::string& info, const std::string& strYes, const std::string& strNo,
                    std::function<void(bool)> onClosed) {
    // The shorter forms do the showing and store the callback; this one adds only the captions.
    // Those stay on the buttons, so a later Show without captions displays them again.
    Show(info, std::move(onClosed));
    if (engine::Text* text = txtYes.Get()) text->text = strYes;
    if (engine::Text* text = txtNo.Get()) text->text = strNo;
}

void UIDlgAsk::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIDialogYesOrNo::LoadFields(fields, context);
    context.Link(fields, "txtInfo", txtInfo);
    context.Link(fields, "btnYes", btnYes);
    context.Link(fields, "btnNo", btnNo);
    context.Link(fields, "txtYes", txtYes);
    context.Link(fields, "txtNo", txtNo);
}

}  // namespace UIFrame
