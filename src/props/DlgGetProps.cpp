/*
 * Gives the gift as soon as the dialog is shown and leaves the prop buttons' numbers for when it
 * closes. Show writes both counts to the game model and saves them, so neither the button nor the
 * back key decides whether the player gets them. OnGetClick sends the icons off and sets
 * iconsFlying_ before calling Hide, which reads that flag to know whether it must refresh the
 * buttons itself.
 */
#include "props/DlgGetProps.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/storage/Storage.h"
#include "engine/Template.h"
#include "game/board/FlyItems.h"
#include "game/core/Game.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "props/PropManager.h"

namespace Tavrin {

void DlgGetProps::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIDialog::LoadFields(fields, context);
    context.Link(fields, "imgRotate", imgRotate);
    context.Link(fields, "imgOneBlock", imgOneBlock);
    context.Link(fields, "txtRotateNum", txtRotateNum);
    context.Link(fields, "txtOneBlockNum", txtOneBlockNum);
    context.Link(fields, "btnGet", btnGet);
}

void DlgGetProps::OnCreate() {
    UIDialog::OnCreate();
    // The click handler reaches the dialog through a Ref and does nothing when that yields null.
    engine::Ref<DlgGetProps> self(this);
    if (engine::Button* get = btnGet.Get())
        getClick_ = get->onClick.Connect([self] {
            if (DlgGetProps* dlg = self.Get()) dlg->OnGetClick();
        });
}

void DlgGetProps::Show() {
    UIDialog::Show();
    const int rotate = Orvane::Toolkits::CloudConfig::defRotateCount();
    const int oneBlock = Orvane::Toolkits::CloudConfig::defOneBlockCount();
    if (engine::Text* text = txtRotateNum.Get()) text->text = fmt::format("x{0}", rotate);
    if (engine::Text* text = txtOneBlockNum.Get()) text->text = fmt::format("x{0}", oneBlock);
    GrantGift();
}

void DlgGetProps::GrantGift() {
    GameModel& model = *Game::Instance().Model;
    model.RotateNum.SetValue(Orvane::Toolkits::CloudConfig::defRotateCount());
    model.OneBlockNum.SetValue(Orvane::Toolkits::CloudConfig::defOneBlockCount());
    Storage::Instance().Save();
}

void DlgGetProps::OnGetClick() {
    PropManager* props = PropManager::Existing();
    FlyItems* fly = FlyItems::instance;
    // Each button shows its new count when its icon arrives; without the flying layer, at once.
    auto send = [fly](engine::Image* icon, engine::Ref<UIPropButton> button, bool rotate) {
        UIPropButton* target = button.Get();
        if (!target) return;
        // The count is read on arrival, not at launch, so a change during the flight is shown too.
        // The button is looked up again through its Ref, because it may be gone by then.
        auto arrive = [button, rotate] {
            GameModel& model = *Game::Instance().Model;
            if (UIPropButton* b = button.Get())
                b->SetOwnCount(rotate ? model.RotateNum.Value() : model.OneBlockNum.Value());
        };
        if (fly && icon)
            fly->NewItem(*icon->GetNode(), target->centerPos(), arrive);
        else
            arrive();
    };
    if (props) {
        send(imgRotate.Get(), props->propRotate, true);
        send(imgOneBlock.Get(), props->propOneBlock, false);
    }
    // Must be set before Hide, which would otherwise write the new counts while the icons are
    // still on their way.
    iconsFlying_ = true;
    Hide();
}

void DlgGetProps::Hide() {
    if (!iconsFlying_)
        if (PropManager* props = PropManager::Existing()) {
            const GameModel& model = *Game::Instance().Model;
            if (UIPropButton* b = props->propRotate.Get()) b->SetOwnCount(model.RotateNum.Value());
            if (UIPropButton* b = props->propOneBlock.Get()) b->SetOwnCount(model.OneBlockNum.Value());
        }
    // Cleared for the next showing: a leftover true would make a close by the back key skip the
    // refresh.
    iconsFlying_ = false;
    UIDialog::Hide();
}

}  // namespace Tavrin
