/*
 * Tests the path from ShareManager to a share sheet, and from ShareUtil to the plain send actions.
 * FakeSheet holds the callback until the test invokes it, and FakeSend records what it is given.
 * The desktop case uses no fake sheet, so its text ends up on the clipboard and its answer comes
 * through the main loop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "orvane/device/DeviceBackends.h"
#include "orvane/platform/ToolkitTest.h"
#include "orvane/share/SDKConst.h"
#include "orvane/share/ShareManager.h"

namespace share_test {
namespace {

using namespace Tavrin;

/// A share sheet the player closes as the test says.
class FakeSheet final : public IShareSheet {
  public:
    void Share(const std::string& t, const std::string& ti, ShareCallback d) override {
        text = t;
        title = ti;
        done = std::move(d);
    }
    std::string text, title;
    ShareCallback done;
};

class FakeSend final : public ISendAction {
  public:
    void SendText(const std::string& t) override { texts.push_back(t); }
    void SendImage(const std::string& uri) override { images.push_back(uri); }
    std::vector<std::string> texts, images;
};

class ShareTest : public toolkit_test::ToolkitTest {
  protected:
    // ShareManager keeps its sheet in static state, so the fake is removed here lest the next test
    // inherit it.
    void TearDown() override {
        ShareManager::SetSheet(nullptr);
        ToolkitTest::TearDown();
    }
    struct Outcome {
        int calls = 0;
        bool shared = false;
        std::string target;
    };
    // The callback holds a reference, so the Outcome must outlive it. Counting calls also catches
    // an answer delivered twice.
    ShareCallback Record(Outcome& o) {
        return [&o](bool shared, const std::string& target) {
            ++o.calls;
            o.shared = shared;
            o.target = target;
        };
    }
};

TEST(SDKConstTest, ProductTextsAndTheStoreLink) {
    EXPECT_STREQ(SDKConst::GameName, "Tavrin");
    EXPECT_STREQ(SDKConst::ShareTitle, "Classic Tavrin");
    // The trailing space matters: the link is appended directly after this text.
    EXPECT_STREQ(SDKConst::ShareText, "Download and Play Tavrin ");
    EXPECT_EQ(SDKConst::GetGameUrl(),
              std::string("https://play.google.com/store/apps/details?id=") + SDKConst::PackageName);
}

TEST_F(ShareTest, DesktopSharesThroughTheClipboard) {
    Outcome o;
    ShareManager::NativeShare(SDKConst::ShareText, SDKConst::GetGameUrl(), SDKConst::ShareTitle, Record(o));
    EXPECT_EQ(o.calls, 0);  // the sheet answers on the main loop
    Frames(1);
    EXPECT_EQ(o.calls, 1);
    EXPECT_TRUE(o.shared);
    EXPECT_EQ(o.target, "clipboard");
    EXPECT_EQ(DeviceBackends::Clipboard().GetText(),
              std::string("Download and Play Tavrin ") + SDKConst::GetGameUrl());
}

TEST_F(ShareTest, DismissedSheetReportsNotShared) {
    auto sheet = std::make_shared<FakeSheet>();
    ShareManager::SetSheet(sheet);
    Outcome o;
    ShareManager::NativeShare("Play ", "https://x.example", "Title", Record(o));
    // The parts are joined without a separator, so the space comes from "Play " itself.
    EXPECT_EQ(sheet->text, "Play https://x.example");
    EXPECT_EQ(sheet->title, "Title");
    ASSERT_TRUE(sheet->done);
    sheet->done(false, "");
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.shared);
    EXPECT_EQ(o.target, "");
}

TEST_F(ShareTest, ShortFormPicksOneOfTheFourTexts) {
    auto sheet = std::make_shared<FakeSheet>();
    ShareManager::SetSheet(sheet);
    // The text may differ from call to call, so repeating makes it likelier that a bad entry is
    // met.
    for (int i = 0; i < 20; ++i) {
        ShareManager::NativeShare([](bool, const std::string&) {});
        EXPECT_EQ(sheet->title, "Classic Tavrin");
        const std::string link = SDKConst::GetGameUrl();
        // Guards the subtraction below: were the text shorter than the link, the unsigned
        // difference would wrap and substr would throw.
        ASSERT_GE(sheet->text.size(), link.size());
        EXPECT_EQ(sheet->text.substr(sheet->text.size() - link.size()), link);
        // With the link cut from the end, the remainder must equal one entry exactly, trailing
        // blanks included.
        const std::string text = sheet->text.substr(0, sheet->text.size() - link.size());
        EXPECT_NE(std::find(std::begin(ShareManager::kShareTexts), std::end(ShareManager::kShareTexts), text),
                  std::end(ShareManager::kShareTexts))
            << text;
    }
}

TEST_F(ShareTest, PlainSendActions) {
    auto send = std::make_shared<FakeSend>();
    DeviceBackends::SetSendAction(send);
    ShareUtil::ShareText("hello");
    ShareUtil::ShareImage("/tmp/shot 1.png");
    EXPECT_EQ(send->texts, std::vector<std::string>{"hello"});
    EXPECT_EQ(send->images, std::vector<std::string>{"file:///tmp/shot%201.png"});
}

}  // namespace
}  // namespace share_test
