/*
 * Shows the privacy dialog and tells the caller when it is gone. The callback runs on hiding by
 * whatever way, so it does not by itself mean that the player agreed.
 */
#include "ui/rate/UIPrivacy.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "ui/AppLinks.h"

namespace Tavrin {

void UIPrivacy::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* b = btnPrivacyPolicy.Get())
        buttons_ += b->onClick.Connect([] { AppLinks::OpenPrivacyPolicy(); });
    if (engine::Button* b = btnTeamsOfService.Get())
        buttons_ += b->onClick.Connect([] { AppLinks::OpenTermsOfService(); });
    if (engine::Button* b = btnAeree.Get())
        buttons_ += b->onClick.Connect([this] {
            // Recorded before hiding, so the callback that Hide runs already finds the rule
            // accepted.
            Orvane::Toolkits::Dispatcher::SetAcceptGdprRule(true);
            Hide();
        });
}

void UIPrivacy::Show(std::function<void()> callback) {
    Show();
    onHidden_ = std::move(callback);
}

void UIPrivacy::Hide() {
    UIDialog::Hide();
    // The callback is taken out of the member before it runs, so it may show the dialog again with
    // a new callback without that one being lost or this one running twice.
    auto callback = std::move(onHidden_);
    onHidden_ = nullptr;
    if (callback) callback();
}

void UIPrivacy::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "btnPrivacyPolicy", btnPrivacyPolicy);
    context.Link(f, "btnTeamsOfService", btnTeamsOfService);
    context.Link(f, "btnAeree", btnAeree);
}

}  // namespace Tavrin
