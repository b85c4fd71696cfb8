/*
 * Checks that the consent component keeps one instance when a second is added and when the scene
 * changes, and that its form and reset calls log without running their callbacks.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

class GoogleUMPTest : public ToolkitTest {};

TEST_F(GoogleUMPTest, TheFirstInstanceStartsAndSurvivesSceneChanges) {
    world->RegisterScene("Home", [](engine::Node&) {});
    engine::Node* holder = world->SceneRoot().CreateChild("Consent");
    GoogleUMP* ump = holder->AddComponent<GoogleUMP>();
    EXPECT_EQ(GoogleUMP::instance(), ump);
    EXPECT_TRUE(log->Has("[GoogleUMP] Start..."));

    // The duplicate goes within a frame, and the count of one start line shows that it never began
    // its own start-up.
    engine::Node* second = world->SceneRoot().CreateChild("Another");
    second->AddComponent<GoogleUMP>();
    Frames(1);
    EXPECT_EQ(GoogleUMP::instance(), ump);
    EXPECT_EQ(second->GetComponent<GoogleUMP>(), nullptr);
    EXPECT_EQ(log->Count("[GoogleUMP] Start..."), 1u);

    world->LoadSceneAsync("Home");
    Frames(2);
    // An assertion, since the next line follows the pointer and would read a destroyed component
    // if the scene load had replaced it.
    ASSERT_EQ(GoogleUMP::instance(), ump);
    EXPECT_EQ(ump->GetNode()->Parent(), &world->PersistentRoot());
}

TEST_F(GoogleUMPTest, CallPointsKeepTheirFlagsAndLogs) {
    GoogleUMP* ump = world->SceneRoot().CreateChild("Consent")->AddComponent<GoogleUMP>(false);
    EXPECT_FALSE(log->Has("[GoogleUMP] Start..."));
    EXPECT_FALSE(ump->needShowPrivacyOptions);
    // Raised by hand so that the false below proves the call cleared it.
    ump->needShow = true;
    bool obtained = false;
    ump->ShowConsentForm("level_end", [&] { obtained = true; });
    EXPECT_FALSE(ump->needShow);
    EXPECT_FALSE(obtained);

    bool called = false;
    GoogleUMP::ShowPrivacyOptionsForm([&] { called = true; });
    GoogleUMP::ResetInfo();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log->Has("[GoogleUMP] Showing privacy options form."));
    EXPECT_TRUE(log->Has("[GoogleUMP] Reset."));
}

}  // namespace
}  // namespace toolkit_test
