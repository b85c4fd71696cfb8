/*
 * Checks the node tree from the outside: a Probe component writes each lifecycle hook it receives
 * as "tag.Hook" into the vector that gCalls points at, and the fixture points gCalls at its own
 * calls for the length of a test. The tests change the tree, step the world with Frames, and
 * compare the recorded order or the state of handles. The stepping matters because Start, Update,
 * destruction and scene loads happen inside a frame, while Awake, OnEnable and changes to the tree
 * take effect at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Image.h"
#include "support/TestWorld.h"

using testing_support::WorldTest;

namespace {

// Null outside a NodeTest, in which case Note drops the entry. It borrows the fixture's member, so
// it has to be cleared before the fixture goes.
std::vector<std::string>* gCalls = nullptr;

class Probe : public engine::Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        if (gCalls) gCalls->push_back(tag_ + "." + hook);
    }
    std::string tag_;
};

}  // namespace

class NodeTest : public WorldTest {
protected:
    std::vector<std::string> calls;
    void SetUp() override {
        WorldTest::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        // The base goes first, while gCalls still points at a live vector, so hooks that run as
        // the world is torn down have somewhere to write.
        WorldTest::TearDown();
        gCalls = nullptr;
    }
};

TEST_F(NodeTest, LifecycleRunsInOrder) {
    auto* n = world->SceneRoot().CreateChild("n");
    n->AddComponent<Probe>("p");
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Start waits for the first frame and runs once, ahead of that frame's Update: two frames give
    // one Start and two Updates.
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
    calls.clear();
    n->SetActive(false);
    // A frame spent inactive adds no Update, and becoming active again brings OnEnable but no
    // second Awake or Start.
    Frames(1);
    n->SetActive(true);
    Frames(1);
    n->Destroy();
    // Destroy itself calls no hook. The node still gets its Update in the next frame, and only
    // then OnDisable and OnDestroy, which is why the list below holds two Updates in a row.
    EXPECT_EQ(calls.back(), "p.Update");
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update", "p.Update", "p.OnDisable",
                                               "p.OnDestroy"}));
}

TEST_F(NodeTest, DetachedOrInactiveNodesSleepUntilTheyJoinAnActiveTree) {
    auto detached = engine::Node::Make("d");
    detached->AddComponent<Probe>("p");
    EXPECT_TRUE(calls.empty());
    // Made inactive before it joins, so that joining the tree and becoming active are tested as
    // separate steps: neither alone wakes the component, and the second one to hold does.
    detached->SetActive(false);
    world->SceneRoot().AddChild(detached);
    EXPECT_TRUE(calls.empty());
    detached->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(NodeTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReportGone) {
    auto* parent = world->SceneRoot().CreateChild("parent");
    auto* child = parent->CreateChild("child");
    auto* probe = child->AddComponent<Probe>("c");
    // Taken before the destruction, because the raw pointers dangle after the frame and only these
    // handles can still be asked.
    engine::NodeRef parentRef = parent->Ref();
    engine::NodeRef childRef = child->Ref();
    engine::Ref<Probe> probeRef(probe);

    // Destroys its target from inside the update pass, the moment when removing the node at once
    // would pull it out from under the running frame.
    struct Destroyer : engine::Component {
        engine::NodeRef target;
        bool seenAlive = false;
        void Update(float) override {
            if (auto* t = target.Get()) {
                t->Destroy();
                seenAlive = target.Alive();  // still there until the end of the frame
            }
        }
    };
    auto* d = world->SceneRoot().CreateChild("destroyer")->AddComponent<Destroyer>();
    d->target = parentRef;
    Frames(1);
    EXPECT_TRUE(d->seenAlive);
    EXPECT_FALSE(parentRef.Alive());
    EXPECT_FALSE(childRef.Alive());
    EXPECT_FALSE(probeRef.Alive());
    // The child and its component were never destroyed by name; they go because their parent does.
    EXPECT_EQ(world->SceneRoot().FindChild("parent"), nullptr);
    EXPECT_EQ(calls.back(), "c.OnDestroy");
}

TEST_F(NodeTest, HookThatDestroysAnotherNodeDuringDestructionIsSafe) {
    auto* a = world->SceneRoot().CreateChild("a");
    auto* b = world->SceneRoot().CreateChild("b");
    // Calls Destroy on a second node while the end-of-frame destruction is already under way, so
    // the pending work grows as it is being processed.
    struct Chain : engine::Component {
        engine::NodeRef other;
        void OnDestroy() override {
            if (auto* o = other.Get()) o->Destroy();
        }
    };
    a->AddComponent<Chain>()->other = b->Ref();
    auto bRef = b->Ref();
    a->Destroy();
    // One frame has to be enough for both: b is asked for only during a's OnDestroy, yet must be
    // gone when the same frame ends.
    Frames(1);
    EXPECT_FALSE(bRef.Alive());
}

TEST_F(NodeTest, TreeOperationsKeepOrderAndFindByPath) {
    auto* root = world->SceneRoot().CreateChild("root");
    auto* a = root->CreateChild("a");
    auto* b = root->CreateChild("b");
    a->CreateChild("x")->CreateChild("y");
    // Find follows child names separated by slashes, relative to the node it is called on.
    // FindDeep takes a bare name and looks below the direct children, and Path starts at the scene
    // root, whose name is "Scene".
    EXPECT_EQ(root->Find("a/x/y")->Name(), "y");
    EXPECT_EQ(root->Find("a/missing"), nullptr);
    EXPECT_EQ(root->FindDeep("y")->Path(), "Scene/root/a/x/y");
    // The order was a, b; moving b to the front pushes a from index 0 to 1.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    // This moves a instead of copying it: root is left with b alone, and a's subtree travels
    // along, so a/x is now reached through b.
    a->SetParent(b);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(b->Find("a/x")->Parent()->Parent(), b);
    // The tree is now root > b > a, so putting root under a would close a loop. AddChild answers
    // null in that case.
    EXPECT_EQ(a->AddChild(root->shared_from_this()), nullptr) << "a node never becomes its own ancestor";
}

TEST_F(NodeTest, LayoutResolvesAnchorsPivotScaleAndRotation) {
    auto* panel = world->SceneRoot().CreateChild("panel");
    panel->Layout().sizeDelta = {400, 200};
    panel->Layout().anchoredPosition = {100, 50};
    auto* corner = panel->CreateChild("corner");
    corner->Layout().anchorMin = corner->Layout().anchorMax = {1, 1};
    corner->Layout().sizeDelta = {10, 10};
    // The panel is centred on its position, so its top right corner lies half its size away: 100 +
    // 400/2 = 300 and 50 + 200/2 = 150.
    EXPECT_EQ(corner->WorldPosition(), (engine::Vec2{300, 150}));
    auto* stretch = panel->CreateChild("stretch");
    stretch->Layout().anchorMin = {0, 0};
    stretch->Layout().anchorMax = {1, 1};
    stretch->Layout().sizeDelta = {-20, -20};
    // With anchors on opposite corners sizeDelta is added to the parent's size: 400 - 20 = 380 and
    // 200 - 20 = 180.
    EXPECT_EQ(stretch->Size(), (engine::Vec2{380, 180}));
    panel->SetLocalScale(2.0f);
    // Scale grows the corner's offset from the panel, not the panel's own position: (100 + 2 *
    // 200, 50 + 2 * 100).
    EXPECT_EQ(corner->WorldPosition(), (engine::Vec2{500, 250}));
    // Back to 1 so that the rotation below acts on the plain offset (200, 100). A quarter turn
    // takes it to (-100, 200), which gives the world position (0, 250).
    panel->SetLocalScale(1.0f);
    panel->SetLocalRotation(90);
    const auto p = corner->WorldPosition();
    EXPECT_NEAR(p.x, 100 - 100, 1e-3);
    EXPECT_NEAR(p.y, 50 + 200, 1e-3);
    // The panel is still rotated, so setting a world position has to undo the parent's transform
    // to land on the origin.
    corner->SetWorldPosition({0, 0});
    EXPECT_NEAR(corner->WorldPosition().x, 0, 1e-3);
    EXPECT_NEAR(corner->WorldPosition().y, 0, 1e-3);
}

TEST_F(NodeTest, CloneCopiesLayoutCopyableComponentsAndChildren) {
    auto* src = world->SceneRoot().CreateChild("src");
    src->Layout().sizeDelta = {50, 60};
    auto* img = src->AddComponent<engine::Image>();
    img->sprite = "block_3";
    // Sits beside the Image to show that a component which can't be copied is left out without
    // spoiling the rest of the clone.
    src->AddComponent<Probe>("not copyable");
    src->CreateChild("kid")->AddComponent<engine::Image>()->color = engine::Color{1, 0, 0, 1};
    auto copy = src->Clone();
    EXPECT_EQ(copy->Layout().sizeDelta, (engine::Vec2{50, 60}));
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite, "block_3");
    EXPECT_EQ(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->Find("kid")->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
    // Equal values but a separate object, so changing the copy's image leaves the source alone.
    EXPECT_NE(copy->GetComponent<engine::Image>(), img);
}

TEST_F(NodeTest, SceneLoadReplacesSceneContentButKeepsPersistentNodes) {
    int builds = 0;
    // The builder only runs when the load completes, and builds counts how often it does.
    world->RegisterScene("Home", [&](engine::Node& root) {
        ++builds;
        root.CreateChild("HomeScreen");
    });
    world->SceneRoot().CreateChild("Old");
    auto* keeper = world->SceneRoot().CreateChild("Keeper");
    // Takes Keeper out of the scene's content: after the load it is found under PersistentRoot.
    world->DontDestroyOnLoad(*keeper);
    bool loaded = false;
    EXPECT_TRUE(world->LoadSceneAsync("Home", [&] { loaded = true; }));
    EXPECT_FALSE(loaded) << "completes on a later frame";
    // Until that later frame the old content stays in place, so the code that asked for the load
    // can go on using its nodes.
    EXPECT_NE(world->SceneRoot().FindChild("Old"), nullptr);
    Frames(1);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(world->ActiveSceneName(), "Home");
    EXPECT_EQ(world->SceneRoot().FindChild("Old"), nullptr);
    EXPECT_NE(world->SceneRoot().FindChild("HomeScreen"), nullptr);
    EXPECT_NE(world->PersistentRoot().FindChild("Keeper"), nullptr);
    // An unregistered name is refused at the call itself, with the name in the log, and no load is
    // started.
    EXPECT_FALSE(world->LoadSceneAsync("Nowhere"));
    EXPECT_TRUE(log->HasPart("Nowhere"));
}
