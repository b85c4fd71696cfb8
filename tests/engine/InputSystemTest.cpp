/*
 * Drives the engine's input system with queued pointer, wheel and action events and checks what
 * reaches the scene. Small handler components write what they receive to one shared journal, so
 * the order of calls across different nodes can be compared as a list of lines. Queueing delivers
 * nothing by itself: a test queues events, runs frames, then compares the journal or the polled
 * touches. Positions are mostly written in canvas units and converted to screen pixels before
 * queueing. Several tests destroy, detach or deactivate nodes from inside a handler to check that
 * the rest of the gesture skips them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/HitTarget.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/RectMask.h"
#include "engine/Text.h"
#include "support/TestWorld.h"

using engine::Node;
using engine::PointerEventData;
using engine::TouchPhase;
using engine::Vec2;
using testing_support::WorldTest;

namespace {

// Writes "name:event" lines to a shared journal; `hook` runs after each line (to destroy things
// mid-gesture).
struct Recorder : engine::Component {
    // Must be set before the first event arrives, because Note dereferences it without a check;
    // Attach does this.
    std::vector<std::string>* journal = nullptr;
    std::function<void(const std::string&)> hook;
    // Copies of this component's own events. Their indices match the journal's only while a single
    // recorder writes to it and it has not been cleared.
    std::vector<PointerEventData> events;

    // Stores the line and the event copy before running the hook. The hook may destroy or detach
    // the node, and the line needs the node's name, so nothing here touches the component after
    // the hook.
    void Note(const char* what, const PointerEventData& e) {
        const std::string line = GetNode()->Name() + ":" + what;
        journal->push_back(line);
        events.push_back(e);
        if (hook) hook(what);
    }
};

struct Presser : Recorder,
                 engine::IPointerDownHandler,
                 engine::IPointerUpHandler,
                 engine::IPointerClickHandler {
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
};

// Init arrives with the press, before it is known whether a drag will follow; begin waits until
// the pointer has passed the drag threshold.
struct Dragger : Recorder,
                 engine::IInitializePotentialDragHandler,
                 engine::IBeginDragHandler,
                 engine::IDragHandler,
                 engine::IEndDragHandler {
    void OnInitializePotentialDrag(const PointerEventData& e) override { Note("init", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

// A control that is pressed and dragged itself (a draggable shape slot).
struct PressDragger : Presser, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    // There is no init handler on this type, so a slot's journal goes straight from down to begin.
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

struct Wheel : Recorder, engine::IScrollHandler {
    void OnScroll(const PointerEventData& e) override { Note("scroll", e); }
};

class InputSystemTest : public WorldTest {
  protected:
    std::vector<std::string> journal;

    engine::InputSystem& Input() { return world->Input(); }
    // Lets tests aim at the same coordinates they place boxes at, whatever the screen's scale.
    Vec2 Px(Vec2 canvas) { return Input().GetScreen().CanvasToScreen(canvas); }

    // A box of `size` centred at `pos` in its parent, with a picture that catches pointers.
    Node* Box(Node& parent, const std::string& name, Vec2 pos, Vec2 size, bool picture = true) {
        // With picture set to false the node has a rectangle but nothing to hit, so a pointer
        // passes through it unless a child catches it.
        Node* n = parent.CreateChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        if (picture) n->AddComponent<engine::Image>();
        return n;
    }
    template <class R>
    R* Attach(Node* n) {
        // The journal pointer goes in right after creation, so the component is ready before the
        // next frame delivers anything.
        auto* r = n->AddComponent<R>();
        r->journal = &journal;
        return r;
    }
    std::vector<std::string> Names(const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        for (auto* n : nodes) out.push_back(n->Name());
        return out;
    }
    // Down, Move and Up just put an event in the queue; a handler sees it when a later frame runs.
    void Down(Vec2 canvas, int id = 0) { Input().QueuePointerDown(id, Px(canvas)); }
    void Move(Vec2 canvas, int id = 0) { Input().QueuePointerMove(id, Px(canvas)); }
    void Up(Vec2 canvas, int id = 0) { Input().QueuePointerUp(id, Px(canvas)); }
    // The press and the release each get their own frame, because a release queued together with
    // its press is held back to the next frame. Both have been delivered when this returns.
    void Tap(Vec2 canvas) {
        Down(canvas);
        Frames(1);
        Up(canvas);
        Frames(1);
    }
};

// Children are drawn after their parent and later siblings after earlier ones, so the hit list is
// that drawing order reversed.
TEST_F(InputSystemTest, RaycastListsTopmostFirstInDrawingOrder) {
    Node& scene = world->SceneRoot();
    Node* back = Box(scene, "back", {0, 0}, {600, 600});
    Box(*back, "backChild", {0, 0}, {200, 200});
    Node* front = Box(scene, "front", {100, 0}, {300, 300});
    Box(*front, "frontChild", {0, 0}, {100, 100});
    Box(scene, "elsewhere", {400, 800}, {100, 100});
    Node* noPicture = Box(scene, "noPicture", {0, 0}, {900, 900}, false);
    Box(*noPicture, "onTopOfAll", {50, 0}, {50, 50});

    // At x = 60 all five pictures overlap: onTopOfAll spans 25 to 75, frontChild 50 to 150, front
    // -50 to 250, backChild -100 to 100 and back -300 to 300. The noPicture box covers the point
    // too but is not listed.
    EXPECT_EQ(Names(Input().RaycastAll(Px({60, 0}))),
              (std::vector<std::string>{"onTopOfAll", "frontChild", "front", "backChild", "back"}));
    // x = -50 is exactly the left edge of front (centre 100, half width 150), so a point on that
    // edge counts as inside.
    EXPECT_EQ(Names(Input().RaycastAll(Px({-50, 0}))),
              (std::vector<std::string>{"front", "backChild", "back"}));
    EXPECT_EQ(Names(Input().RaycastAll(Px({-250, 0}))), (std::vector<std::string>{"back"}));
    // This point lies inside noPicture, which reaches 450 from the centre, and outside every
    // picture; an empty rectangle gives no hit.
    EXPECT_EQ(Input().Raycast(Px({-400, -400})), nullptr);

    // Moving a sibling to the end puts it on top.
    back->SetAsLastSibling();
    // The whole subtree moves with back, so its child now comes out above front.
    EXPECT_EQ(Input().Raycast(Px({-50, 0}))->Name(), "backChild");
}

// Each case changes one thing about a picture or the layer that holds it, then casts one ray. When
// the picture does not take the ray, the box beneath must get it, which shows that the ray carries
// on instead of stopping.
TEST_F(InputSystemTest, RaycastSkipsNodesThatDoNotTakeInput) {
    struct Case {
        const char* name;
        std::function<void(Node& top, Node& layer)> setup;
        // False means that the "below" box has to be hit instead.
        bool topIsHit;
    };
    const Case cases[] = {
        {"plain picture", [](Node&, Node&) {}, true},
        {"inactive", [](Node& t, Node&) { t.SetActive(false); }, false},
        {"inactive layer", [](Node&, Node& l) { l.SetActive(false); }, false},
        {"picture not a raycast target",
         [](Node& t, Node&) { t.GetComponent<engine::Image>()->raycastTarget = false; }, false},
        {"picture disabled", [](Node& t, Node&) { t.GetComponent<engine::Image>()->SetEnabled(false); },
         false},
        {"layer blocks no raycasts",
         [](Node&, Node& l) { l.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false; }, false},
        {"disabled group has no say",
         [](Node&, Node& l) {
             // The group would block the layer's input if enabled. Disabling the component takes
             // its setting out of the decision, so the picture is hit.
             auto* g = l.AddComponent<engine::CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         true},
        {"group ignoring its parents",
         [](Node& t, Node& l) {
             // The layer's group turns raycasts off for what is under it; the group on the picture
             // itself stops that setting from being inherited.
             l.AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
             t.AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
         },
         true},
        {"non-interactable group still blocks",
         [](Node&, Node& l) { l.AddComponent<engine::CanvasGroup>()->interactable = false; }, true},
        {"scaled to zero", [](Node& t, Node&) { t.SetLocalScale(0.0f); }, false},
        {"layer scaled to zero on one axis",
         [](Node&, Node& l) {
             // One zero axis is enough to leave the layer without any area, even though the other
             // axis keeps its size.
             l.SetLocalScale(Vec2{1, 0});
         },
         false},
        {"clipped by a mask",
         [](Node&, Node& l) {
             // The layer shrinks to 100 across, so the mask ends 50 from the centre. The picture
             // still reaches 150, but the point at 140 falls in the part cut away.
             l.SetSizeDelta({100, 100});
             l.AddComponent<engine::RectMask>();
         },
         false},
        {"being destroyed", [](Node&, Node& l) { l.Destroy(); }, false},
        {"text as target",
         [](Node& t, Node&) {
             // The picture is switched off as a target so that a hit can come from the text alone.
             t.GetComponent<engine::Image>()->raycastTarget = false;
             t.AddComponent<engine::Text>()->raycastTarget = true;
         },
         true},
        {"text not a target by default",
         [](Node& t, Node&) {
             t.GetComponent<engine::Image>()->raycastTarget = false;
             // Same setup without setting the flag: a new text component lets pointers through.
             t.AddComponent<engine::Text>();
         },
         false},
        {"invisible hit target",
         [](Node& t, Node&) {
             t.GetComponent<engine::Image>()->raycastTarget = false;
             // Takes the picture's place as the thing that catches the pointer.
             t.AddComponent<engine::HitTarget>();
         },
         true},
        {"rotated away from the point", [](Node& t, Node&) { t.SetLocalRotation(45.0f); }, false},
    };
    // In the rotated case the 300 box, turned by 45°, reaches 150 from its centre along the
    // diagonal, while the point (140, 140) is about 198 away. Upright, the same box covers it,
    // since 140 is less than 150 on both axes.
    for (const auto& c : cases) {
        Node* holder = world->SceneRoot().CreateChild("holder");
        Box(*holder, "below", {0, 0}, {1000, 1000});
        Node* layer = Box(*holder, "layer", {0, 0}, {1000, 1000}, false);
        Node* top = Box(*layer, "top", {0, 0}, {300, 300});
        // No frame runs between the setup and the raycast, so each change has to take effect at
        // once. That includes Destroy: a layer marked for destruction must already be ignored.
        c.setup(*top, *layer);
        // The point lies inside the upright box but outside it turned by 45°.
        Node* hit = Input().Raycast(Px({140, 140}));
        // The "below" box reaches 500 from the centre and is not touched by any setup, so
        // something is hit in each case; the assert protects the name lookup that follows.
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(hit->Name(), c.topIsHit ? "top" : "below") << c.name;
        // Removing the holder and running a frame keeps this case's boxes from lying under the
        // next one's.
        holder->Destroy();
        Frames(1);
    }
}

// The topmost picture is found first, and the handler is then looked for on that node and up
// through its parents. Nodes that merely lie beneath it on the screen are not tried.
TEST_F(InputSystemTest, EventsGoToTheNearestHandlerAndDoNotFallThrough) {
    Node& scene = world->SceneRoot();
    Node* under = Box(scene, "under", {0, 0}, {800, 800});
    Attach<Presser>(under);
    Node* panel = Box(scene, "panel", {0, 0}, {400, 400}, false);
    Attach<Presser>(panel);
    Box(*panel, "icon", {0, 0}, {100, 100});

    Tap({0, 0});    // the icon has no handler: its parent takes the press
    // x = 150 is inside the panel's 400 box but outside the icon, which ends at 50, so the topmost
    // picture here is the one on under.
    Tap({150, 0});  // the panel draws nothing there: the handler under it is reached
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:down", "panel:up", "panel:click", "under:down",
                                                 "under:up", "under:click"}));

    // A picture without a handler still catches the touch: nothing beneath reacts.
    journal.clear();
    // The cover is a sibling of under, not its child, so the search up its parents does not pass
    // through under's handler.
    Box(scene, "cover", {0, 0}, {900, 900});
    Tap({0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputSystemTest, EventDataCarriesPositionsAndTheHitNode) {
    Node* panel = Box(world->SceneRoot(), "panel", {0, 0}, {400, 400});
    auto* p = Attach<Presser>(panel);
    Node* icon = Box(*panel, "icon", {100, 0}, {100, 100});
    // Far above the move of about 251 px, so the gesture cannot turn into a drag.
    Input().SetDragThreshold(1000);
    Down({100, 0}, 3);
    Frames(1);
    Move({-150, 20}, 3);
    // The move and the release share one frame. That works because the press was delivered in an
    // earlier frame, so the release does not have to wait.
    Up({-150, 20}, 3);
    Frames(1);
    // Down, up and click; the indexing below relies on this count.
    ASSERT_EQ(p->events.size(), 3u);
    const auto& down = p->events[0];
    EXPECT_EQ(down.pointerId, 3);
    EXPECT_EQ(down.position, Px({100, 0}));
    EXPECT_EQ(down.canvasPosition, (Vec2{100, 0}));
    // hitNode is the picture under the pointer, while pressNode is the node whose handler took the
    // press. They differ here because the icon has no handler.
    EXPECT_EQ(down.hitNode.Get(), icon);
    EXPECT_EQ(down.pressNode.Get(), panel);
    const auto& up = p->events[1];
    EXPECT_EQ(up.position, Px({-150, 20}));
    EXPECT_EQ(up.pressPosition, Px({100, 0}));
    // x = -150 is left of the icon, which spans 50 to 150, so the panel's own picture is now the
    // topmost one.
    EXPECT_EQ(up.hitNode.Get(), panel);
    // Released over the same handler (its own picture): that is a click.
    EXPECT_EQ(journal, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
}

// Shows that a drag begins when the pointer is more than the threshold away from the press: 20 px
// is still a click, 21 px is a drag. When the list takes over, the button gets its up at once and
// no click, and this happens before the first drag event.
TEST_F(InputSystemTest, DragThresholdSeparatesClicksFromDrags) {
    struct Case {
        const char* name;
        // Whether the list around the button gets a drag handler. Without one, no distance turns
        // the gesture into a drag.
        bool listDrags;
        // In the wandering case the points are about 18 and 17 px from the press but about 35 px
        // from each other. No drag starts, so distance is measured from the press and not added up
        // along the path.
        std::vector<Vec2> moves;
        // With nothing to drag, this alone decides the click: the button reaches 100 from the
        // centre, so 300 is off it and 10 is on it, however far the pointer went in between.
        Vec2 release;
        std::vector<std::string> expected;
    };
    // Threshold 20 px; the screen is 1080 × 1920, so pixels and canvas units are the same.
    const std::vector<Case> cases = {
        {"still", true, {}, {0, 0}, {"button:down", "list:init", "button:up", "button:click"}},
        {"exactly the threshold",
         true,
         {{20, 0}},
         {20, 0},
         {"button:down", "list:init", "button:up", "button:click"}},
        {"past the threshold",
         true,
         {{21, 0}},
         {21, 0},
         {"button:down", "list:init", "list:begin", "button:up", "list:drag", "list:end"}},
        {"wandered within the threshold and back",
         true,
         {{15, 10}, {-12, -12}},
         {0, 0},
         {"button:down", "list:init", "button:up", "button:click"}},
        {"released off the button, nothing to drag",
         false,
         {{300, 0}},
         {300, 0},
         {"button:down", "button:up"}},
        {"released back on the button, nothing to drag",
         false,
         {{300, 0}},
         {10, 0},
         {"button:down", "button:up", "button:click"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
        if (c.listDrags) Attach<Dragger>(list);
        Node* button = Box(*list, "button", {0, 0}, {200, 200});
        Attach<Presser>(button);
        Input().SetDragThreshold(20);
        Down({0, 0});
        Frames(1);
        // All moves go into the same frame, and the threshold is tested against the intermediate
        // positions too.
        for (Vec2 m : c.moves) Move(m);
        Frames(1);
        Up(c.release);
        Frames(1);
        EXPECT_EQ(journal, c.expected) << c.name;
        list->Destroy();
        Frames(1);
    }
}

// The default grows with the screen density, 10 px at 160 dpi, but does not drop below 10 px.
TEST_F(InputSystemTest, DefaultDragThresholdScalesWithDensity) {
    auto& screen = Input().GetScreen();
    // The test screen has 420 dpi, which gives 26.25 px.
    EXPECT_FLOAT_EQ(Input().DragThreshold(), 10.0f * 420.0f / 160.0f);
    screen.SetDpi(96);
    // Scaling alone would give 10 × 96 / 160 = 6 px, so the lower limit applies.
    EXPECT_FLOAT_EQ(Input().DragThreshold(), 10.0f);
    Input().SetDragThreshold(7);
    EXPECT_FLOAT_EQ(Input().DragThreshold(), 7.0f);
    // Zero is not a threshold of zero pixels: it drops the explicit value, and the density rule is
    // back in force, 10 × 320 / 160 = 20.
    Input().SetDragThreshold(0);
    screen.SetDpi(320);
    EXPECT_FLOAT_EQ(Input().DragThreshold(), 20.0f);
}

// The travel made before the threshold was crossed must not be lost, or dragged content would lag
// behind the finger.
TEST_F(InputSystemTest, DragDeltasAddUpToTheWholeMove) {
    Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
    auto* d = Attach<Dragger>(list);
    Input().SetDragThreshold(20);
    Down({0, 0});
    Frames(1);
    // The first two points are about 6 and 13 px from the press and stay below the threshold. The
    // third, about 34 px away, starts the drag, so three drag events follow.
    for (float x : {5.0f, 12.0f, 30.0f, 55.0f, 40.0f}) Move({x, x / 2});
    Frames(1);
    Up({40, 20});
    Frames(1);
    Vec2 sum;
    for (auto& e : d->events)
        if (journal[&e - d->events.data()] == "list:drag") sum += e.delta;
    // The first drag event has to cover the way from the press: in x, 30 + 25 - 15 = 40. Counted
    // from the previous move it would be 18, and the sum would be 28.
    EXPECT_EQ(sum, (Vec2{40, 20}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "list:drag"), 3);
    // The last event is the end of the drag, and it still reports the drag as running.
    EXPECT_TRUE(d->events.back().dragging);
}

// When the pressed node is also the dragged one, beginning the drag does not take the press away.
// The release then gives up and click first and the end of the drag last.
TEST_F(InputSystemTest, ADragOnTheControlItselfStillClicksWhenReleasedOnIt) {
    Node* slot = Box(world->SceneRoot(), "slot", {0, 0}, {300, 300});
    Attach<PressDragger>(slot);
    Input().SetDragThreshold(10);
    Down({0, 0});
    Frames(1);
    Move({50, 0});
    Frames(1);
    EXPECT_TRUE(Input().IsDragging(0));
    Up({50, 0});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"slot:down", "slot:begin", "slot:drag", "slot:up",
                                                 "slot:click", "slot:end"}));
}

// Follows one finger through the polled interface, one frame per phase. The single-pointer calls
// mirror the first touch. Positions are given in raw pixels here, with no canvas conversion.
TEST_F(InputSystemTest, PolledTouchGoesThroughItsPhasesFrameByFrame) {
    auto& in = Input();
    EXPECT_EQ(in.TouchCount(), 0);
    // Asking for a touch that does not exist is allowed and gives one with finger id -1.
    EXPECT_EQ(in.GetTouch(0).fingerId, -1);

    in.QueuePointerDown(7, {100, 200});
    Frames(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 200}));
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerHeld());
    EXPECT_FALSE(in.GetPointerUp());

    Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    // The delta belongs to the current frame, so it goes back to zero when nothing moved.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{}));
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointerHeld());

    in.QueuePointerMove(7, {110, 190});
    in.QueuePointerMove(7, {130, 170});
    Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    // Two moves in one frame are merged: from (100, 200) to (130, 170) is (30, -30). The press
    // position stays where it was.
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{30, -30}));
    EXPECT_EQ(in.GetTouch(0).pressPosition, (Vec2{100, 200}));
    EXPECT_EQ(in.PointerPosition(), (Vec2{130, 170}));

    in.QueuePointerUp(7, {140, 170});
    Frames(1);
    // An ended touch stays in the list for the frame that reports it and is gone in the next, so a
    // poll once per frame still sees the release.
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{140, 170}));
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointerHeld());

    Frames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.GetPointerUp());
    // The last known position outlives the touch.
    EXPECT_EQ(in.PointerPosition(), (Vec2{140, 170}));
}

// At most one press or release of a finger is taken per frame, so polling code sees each phase.
// The four events queued together therefore need four frames.
TEST_F(InputSystemTest, AQuickTapIsNeverLostToThePoll) {
    Node* b = Box(world->SceneRoot(), "b", {0, 0}, {300, 300});
    Attach<Presser>(b);
    auto& in = Input();
    Down({0, 0});
    Up({0, 0});
    Down({0, 0});  // a second tap in the same frame
    Up({0, 0});
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                   TouchPhase::Ended};
    for (TouchPhase phase : expected) {
        Frames(1);
        ASSERT_EQ(in.TouchCount(), 1);
        EXPECT_EQ(in.GetTouch(0).phase, phase);
    }
    Frames(1);
    EXPECT_EQ(in.TouchCount(), 0);
    // The held-back events have all been used up, and both taps gave their click.
    EXPECT_EQ(in.PendingEvents(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:click"), 2);
}

TEST_F(InputSystemTest, FirstTouchIsTheOldestPress) {
    auto& in = Input();
    in.QueuePointerDown(1, {10, 10});
    Frames(1);
    in.QueuePointerDown(2, {500, 500});
    Frames(1);
    // Touches are listed by the age of their press, so finger 2 is appended behind finger 1.
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(in.GetPointerDown());  // only the first touch counts for the mouse view

    in.QueuePointerUp(1, {10, 10});
    Frames(1);
    // The finished touch keeps index 0 for this frame; the second finger moves up in the next one.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.GetPointerUp());
    Frames(1);
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
    EXPECT_TRUE(in.GetPointerHeld());
}

TEST_F(InputSystemTest, BadPointerSequencesAreTolerated) {
    Node* b = Box(world->SceneRoot(), "b", {0, 0}, {300, 300});
    Attach<Presser>(b);
    auto& in = Input();
    // Moves and releases of an unknown finger are ignored and create no touch.
    in.QueuePointerMove(5, {1, 1});  // never went down
    in.QueuePointerUp(5, {1, 1});
    Frames(1);
    EXPECT_EQ(in.TouchCount(), 0);

    // A second press without a release cancels the first gesture: no click for it.
    Down({0, 0});
    Frames(1);
    Down({10, 0});
    Frames(1);
    // The second press is held back a frame so that the cancellation can be seen by polling; the
    // new touch begins in the frame after it.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    Up({10, 0});
    Frames(1);
    // The first up comes from the cancellation and has no click behind it; the second pair belongs
    // to the real release.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:down", "b:up", "b:down", "b:up", "b:click"}));
}

// Finger 1 drags the list while finger 2 holds the button, so one cancel has to close both kinds
// of gesture.
TEST_F(InputSystemTest, CancelAllEndsGesturesWithoutClicks) {
    Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
    Attach<Dragger>(list);
    Node* button = Box(*list, "button", {300, 0}, {200, 200});
    Attach<Presser>(button);
    Input().SetDragThreshold(10);
    Down({0, 0}, 1);
    Down({300, 0}, 2);
    Frames(1);
    Move({100, 0}, 1);
    Frames(1);
    // Drops the lines of the setup, leaving just what the cancel produces.
    journal.clear();
    Input().QueueCancelAll();
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"list:end", "button:up"}));
    EXPECT_EQ(Input().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input().GetTouch(1).phase, TouchPhase::Canceled);
    // The finger's real release arrives late, after its gesture was cancelled, and must not add
    // another up or a click.
    Up({300, 0}, 2);
    Frames(2);
    EXPECT_EQ(journal.size(), 2u);
}

// Runs the same press, two moves and release in each case and removes a participant at a chosen
// event. Undisturbed, the lines would be button:down, list:init, list:begin, button:up, list:drag,
// list:drag, list:end; the expected lists show which of these drop out while the remaining
// handlers still get theirs.
TEST_F(InputSystemTest, HandlersGoneMidGestureAreSkipped) {
    struct Case {
        const char* name;
        // Runs after the gesture's named event on the list or the button.
        const char* after;
        std::function<void(Node& list, Node& button)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"list destroyed while dragging",
         "list:begin",
         [](Node& l, Node&) { l.Destroy(); },
         {"button:down", "list:init", "list:begin"}},
        {"button destroys itself when pressed",
         "button:down",
         [](Node&, Node& b) { b.Destroy(); },
         {"button:down", "list:init", "list:begin", "list:drag", "list:drag", "list:end"}},
        {"button's handler component destroyed",
         "button:down",
         [](Node&, Node& b) { b.DestroyComponent(b.GetComponent<Presser>()); },
         {"button:down", "list:init", "list:begin", "list:drag", "list:drag", "list:end"}},
        {"list deactivated while dragging",
         "list:drag",
         [](Node& l, Node&) { l.SetActive(false); },
         {"button:down", "list:init", "list:begin", "button:up", "list:drag"}},
        {"list detached and dropped while dragging",
         "list:begin",
         [](Node& l, Node&) { l.Detach(); },
         {"button:down", "list:init", "list:begin"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
        auto* d = Attach<Dragger>(list);
        Node* button = Box(*list, "button", {0, 0}, {200, 200});
        auto* p = Attach<Presser>(button);
        const std::string after = c.after;
        // Shared by both hooks, which pass just the event name. Down, up and click come from the
        // button here and the rest from the list, so the node's prefix can be rebuilt from the
        // event.
        auto act = [&, list, button](const std::string& what) {
            if (after ==
                std::string(what == "down" || what == "up" || what == "click" ? "button:" : "list:") + what)
                c.act(*list, *button);
        };
        d->hook = [act](const std::string& w) { act(w); };
        p->hook = [act](const std::string& w) { act(w); };
        // A checked reference, because some cases free the list during the gesture and the raw
        // pointer would then dangle.
        auto listRef = list->Ref();
        Input().SetDragThreshold(10);
        Down({0, 0});
        Frames(1);
        Move({50, 0});
        Frames(1);
        Move({80, 0});
        Frames(1);
        Up({80, 0});
        Frames(1);
        EXPECT_EQ(journal, c.expected) << c.name;
        // Lists that survived their case are removed here, so that they do not lie under the next
        // one.
        if (Node* l = listRef.Get()) l->Destroy();
        Frames(1);
    }
}

TEST_F(InputSystemTest, AHandlerMayDropTheTreeItSitsIn) {
    Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
    Node* button = Box(*list, "button", {0, 0}, {200, 200});
    auto* first = Attach<Presser>(button);
    Attach<Presser>(button);  // a second handler on the same node, called after the first
    // The result of Detach is not kept, so the whole tree is freed inside the call, including the
    // button whose handler is running. The second presser and the later release must then be
    // skipped.
    first->hook = [list](const std::string&) { list->Detach(); };
    auto buttonRef = button->Ref();
    Tap({0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"button:down"}));
    EXPECT_FALSE(buttonRef.Alive());
}

// The wheel uses the same search as a press: the topmost picture, then up its parents to a node
// with a scroll handler.
TEST_F(InputSystemTest, WheelGoesToTheNearestScrollHandler) {
    Node* list = Box(world->SceneRoot(), "list", {0, 0}, {1000, 1000});
    auto* w = Attach<Wheel>(list);
    Box(*list, "item", {0, 0}, {200, 200});
    Input().QueueScroll(Px({0, 0}), {0, 2});
    // The list ends 500 from the centre, so nothing is hit at 900 and the event has no receiver.
    Input().QueueScroll(Px({0, 900}), {0, 1});  // outside the list
    Frames(1);
    ASSERT_EQ(journal, (std::vector<std::string>{"list:scroll"}));
    EXPECT_EQ(w->events[0].scrollDelta, (Vec2{0, 2}));
    // The event still names the picture under the pointer, although the list handled it.
    EXPECT_EQ(w->events[0].hitNode->Name(), "item");
    EXPECT_EQ(Input().TouchCount(), 0);
}

TEST_F(InputSystemTest, EventsQueuedByAHandlerWaitForTheNextFrame) {
    Node* b = Box(world->SceneRoot(), "b", {0, 0}, {300, 300});
    auto* p = Attach<Presser>(b);
    bool queued = false;
    p->hook = [&](const std::string& what) {
        // The flag limits the hook to one queued release.
        if (what == "down" && !queued) {
            queued = true;
            Input().QueuePointerUp(0, Px({0, 0}));
        }
    };
    Down({0, 0});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:down"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:down", "b:up", "b:click"}));
}

// Keys and gamepad buttons keep their place among the pointer events: an action queued after a release
// that has to wait for the next frame waits with it.
TEST_F(InputSystemTest, ActionsArriveInQueueOrderAmongPointerEvents) {
    struct Journal : engine::IInputActionHandler {
        std::vector<std::string>* lines = nullptr;
        void OnInputAction(engine::InputAction a) override {
            lines->push_back(a == engine::InputAction::Confirm ? "confirm" : "other");
        }
    } handler;
    handler.lines = &journal;
    Node* b = Box(world->SceneRoot(), "b", {0, 0}, {300, 300});
    Attach<Presser>(b);
    // Queued with no handler set, this action is discarded and not stored for later: the final
    // journal holds a single "other", from the second Left.
    Input().QueueAction(engine::InputAction::Left);
    Frames(1);
    EXPECT_TRUE(journal.empty()) << "without a handler actions are dropped";
    Input().SetActionHandler(&handler);
    Input().QueueAction(engine::InputAction::Confirm);
    Down({0, 0});
    Up({0, 0});
    // The release before it must wait a frame because its press is in the same one. This action
    // stays behind the release and so waits too, while Confirm, queued ahead of the press, goes
    // out at once.
    Input().QueueAction(engine::InputAction::Left);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"confirm", "b:down"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"confirm", "b:down", "b:up", "b:click", "other"}));
    // The handler is a local object, so it has to be unregistered before it goes out of scope.
    Input().SetActionHandler(nullptr);
}

}  // namespace
