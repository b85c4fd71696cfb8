#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Text.h"
#include "support/TestWorld.h"
#include "uiframe/component/UIHorizontalLayout.h"

namespace {

/// A crown and a number in a 400-unit row centred on its parent, as the top bar's best score sits.
class FitTextsTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        row = world->SceneRoot().CreateChild("Row");
        row->SetSizeDelta({400, 60});
        icon = row->CreateChild("Icon");
        icon->SetSizeDelta({60, 60});
        icon->AddComponent<engine::Image>();
        label = row->CreateChild("Label");
        label->SetSizeDelta({240, 60});
        text = label->AddComponent<engine::Text>();
        text->text = "12";
        layout = row->AddComponent<UIFrame::UIHorizontalLayout>();
        layout->spacing = 10;
        layout->fitTexts = true;
    }
    /// The row's left and right ends: the icon's left edge and the label's right edge.
    std::pair<float, float> Ends() const { return {icon->WorldRect().min.x, label->WorldRect().Max().x}; }
    engine::Node* row = nullptr;
    engine::Node* icon = nullptr;
    engine::Node* label = nullptr;
    engine::Text* text = nullptr;
    UIFrame::UIHorizontalLayout* layout = nullptr;
};

TEST_F(FitTextsTest, IconAndWordsAreCentredTogetherAtTheWidthTheWordsWant) {
    layout->Rebuild();
    EXPECT_FLOAT_EQ(Ends().first, -155.0f) << "not measured yet (no window): the label's box counts";

    text->drawnWidth = 50.0f;
    text->drawnText = "12";
    layout->Rebuild();
    EXPECT_FLOAT_EQ(label->Size().x, 50.0f);
    EXPECT_FLOAT_EQ(Ends().first, -60.0f);
    EXPECT_FLOAT_EQ(Ends().second, 60.0f);

    // A number that grew since it was measured gets room in proportion until it is measured again.
    text->text = "123";
    layout->Rebuild();
    EXPECT_FLOAT_EQ(label->Size().x, 75.0f);
    EXPECT_FLOAT_EQ(Ends().first, -72.5f);
    EXPECT_FLOAT_EQ(Ends().second, 72.5f);
}

TEST_F(FitTextsTest, WithoutFitTextsTheBoxesKeepTheirWidths) {
    layout->fitTexts = false;
    text->drawnWidth = 50.0f;
    text->drawnText = "12";
    layout->Rebuild();
    EXPECT_FLOAT_EQ(label->Size().x, 240.0f);
}

}  // namespace
