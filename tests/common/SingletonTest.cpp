/*
 * Tests two kinds of singleton: a plain one that is built on first access from any thread, and a
 * component found in the scene or created there on demand. Counters in the sample types record
 * construction, disposal, awake and quit calls. The plain instance outlives a test unless it is
 * disposed, whereas the component version follows its node and the application's quit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/MonoSingleton.h"
#include "common/Singleton.h"
#include "support/TestWorld.h"

namespace {

// Atomic because a faulty singleton would let several threads run the constructor at once.
// Disposal happens on the test's own thread, so its counter is a plain int.
std::atomic<int> gConstructed{0};
int gDisposed = 0;

class Counted : public Tavrin::Singleton<Counted> {
    // The constructor is private, and this lets the base class alone build the object.
    friend class Tavrin::Singleton<Counted>;
    Counted() {
        ++gConstructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // widen the race window
    }
    void OnDispose() override { ++gDisposed; }
};

class Board : public Tavrin::MonoSingleton<Board> {
  public:
    int awakeCount = 0;
    int quitCount = 0;

  protected:
    void HandleAwake() override { ++awakeCount; }
    void HandleApplicationQuit() override { ++quitCount; }
};

}  // namespace

TEST(SingletonTest, TwoThreadsConstructOnce) {
    // Expects that no Counted exists yet: with one already built, no thread would construct and
    // the count would stay 0.
    gConstructed = 0;
    std::vector<std::thread> threads;
    // Sized in advance so that each of the eight threads writes its own slot, with no lock and no
    // reallocation.
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Counted::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(gConstructed.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(SingletonTest, DisposeRunsOnDisposeOnceAndTheNextAccessMakesANewOne) {
    Counted& first = Counted::Instance();
    gDisposed = 0;
    // Taken after the first access, so the difference at the end counts just the construction that
    // follows Dispose.
    const int before = gConstructed;
    first.Dispose();
    EXPECT_EQ(gDisposed, 1);
    EXPECT_FALSE(Counted::Exists());
    Counted::Instance();
    EXPECT_EQ(gConstructed, before + 1);
}

class MonoSingletonTest : public testing_support::WorldTest {};

TEST_F(MonoSingletonTest, FirstOneInTheSceneRegistersLaterOnesAreLeftAlone) {
    auto* a = world->SceneRoot().CreateChild("a")->AddComponent<Board>();
    auto* b = world->SceneRoot().CreateChild("b")->AddComponent<Board>();
    EXPECT_EQ(Board::Instance(), a);
    EXPECT_EQ(a->awakeCount, 1);
    // A second Board stays in the scene as an ordinary component, but its awake hook is not called
    // and it does not replace the first.
    EXPECT_EQ(b->awakeCount, 0);
    EXPECT_FALSE(log->HasPart("temporary"));
}

TEST_F(MonoSingletonTest, NoneInTheSceneMakesATemporaryCarrierWithItsWarning) {
    Board* made = Board::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode()->Name(), "Temp Instance of Board");
    EXPECT_TRUE(log->Has("No instance of Board, a temporary one is created."));
    EXPECT_EQ(made->awakeCount, 1);
    // The temporary carrier becomes the registered instance, so later accesses return it instead
    // of making more.
    EXPECT_EQ(Board::Instance(), made);
}

TEST_F(MonoSingletonTest, DestroyedInstanceIsForgotten) {
    auto* n = world->SceneRoot().CreateChild("a");
    n->AddComponent<Board>();
    n->Destroy();
    // Destroy is followed by a frame so that the removal has been carried out before the
    // registration is checked.
    Frames(1);
    EXPECT_FALSE(Board::IsInited());
}

TEST_F(MonoSingletonTest, AfterQuitOnlyWarns) {
    auto* a = world->SceneRoot().CreateChild("a")->AddComponent<Board>();
    world->NotifyApplicationQuit();
    EXPECT_EQ(a->quitCount, 1);
    // The component still exists here, yet access gives null with a warning. Callers that run
    // during shutdown must be ready for null.
    EXPECT_EQ(Board::Instance(), nullptr);
    EXPECT_TRUE(log->Has("Trying to get monosigleton when application is quitting"));
}
