#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/InputSystem.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "support/TestWorld.h"
#include "uiframe/UIConfig.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace uiframe_test {

/// A world with the framework's components registered, templates defined in code, a screen table set by
/// the test, and pointer helpers in canvas units (the default screen maps one pixel to one unit).
class UIFrameTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Template::Reset();
        UIFrame::RegisterUIFrameComponents();
        world->Input().SetDragThreshold(10);
        UseConfig({});
    }
    void TearDown() override {
        UIFrame::UIConfig::Unload();
        engine::Template::Reset();
        WorldTest::TearDown();
    }

    void UseConfig(std::vector<UIFrame::UIInfo> rows) {
        auto config = std::make_unique<UIFrame::UIConfig>();
        config->UIs = std::move(rows);
        UIFrame::UIConfig::Override(std::move(config));
    }
    /// A template whose top node fills its layer and carries `components`.
    static void DefinePanel(const std::string& name, nlohmann::json components,
                            nlohmann::json children = nlohmann::json::array()) {
        engine::Template::Define(name, {{"name", name},
                                        {"layout", {{"stretch", true}}},
                                        {"components", std::move(components)},
                                        {"children", std::move(children)}});
    }

    engine::Vec2 Px(engine::Vec2 canvas) { return world->Input().GetScreen().CanvasToScreen(canvas); }
    void Down(engine::Vec2 at) { world->Input().QueuePointerDown(0, Px(at)); }
    void Move(engine::Vec2 at) { world->Input().QueuePointerMove(0, Px(at)); }
    void Up(engine::Vec2 at) { world->Input().QueuePointerUp(0, Px(at)); }
    void Click(engine::Vec2 at) {
        Down(at);
        Frames(1);
        Up(at);
        Frames(1);
    }
    /// Presses at `from` and moves to `to` in `steps` frames; the pointer stays down.
    void DragTo(engine::Vec2 from, engine::Vec2 to, int steps = 4) {
        Down(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Move(engine::Vec2::Lerp(from, to, float(i) / float(steps)));
            Frames(1);
        }
    }
    void Release(engine::Vec2 at) {
        Up(at);
        Frames(1);
    }
};

}  // namespace uiframe_test
