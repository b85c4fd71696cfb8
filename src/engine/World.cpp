/*
 * Runs one world frame by frame: Tick advances time, then takes input, updates, timers, tweens,
 * end-of-frame work, destruction and scene loading in a fixed order. Work that would disturb a
 * pass is put off: nodes and components to destroy wait in queues, phase work and scene loads wait
 * for a later frame. Components registered for updates are held weakly, so the list never keeps
 * one alive. The current world is a process-wide pointer, set by making or ticking a world and
 * passed on when that world dies.
 */
#include "engine/World.h"

#include <algorithm>
#include <vector>

#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/TweenRunner.h"

namespace engine {

namespace {
World*& CurrentWorld() {
    static World* current = nullptr;
    return current;
}

// Worlds in the order they were made. Worlds do not always die in the reverse order (a test may
// replace its world while another lives), so the fallback is the newest world still alive, never a
// remembered pointer that may have died since.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> live;
    return live;
}
}  // namespace

World* World::Current() {
    return CurrentWorld();
}

World::World()
    : root_(Node::Make("Canvas")),
      scheduler_(std::make_unique<Scheduler>(*this)),
      tweens_(std::make_unique<TweenRunner>(*this)),
      input_(std::make_unique<InputSystem>(*this)) {
    LiveWorlds().push_back(this);
    CurrentWorld() = this;
    root_->SetWorldRecursive(this);
    root_->RefreshActivity();
    sceneRoot_ = root_->CreateChild("Scene");
    persistentRoot_ = root_->CreateChild("Persistent");
    for (Node* n : {sceneRoot_, persistentRoot_}) {
        n->Layout().anchorMin = {0, 0};
        n->Layout().anchorMax = {1, 1};
    }
}

World::~World() {
    // Components see their OnDisable/OnDestroy while the world (and its systems) still exist.
    root_->destroying_ = true;
    root_->DestroyNow();
    destroyNodes_.clear();
    destroyComponents_.clear();
    auto& live = LiveWorlds();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // With A made before B and B current, the death of B makes A current, while the death of A
    // leaves B as it is.
    if (CurrentWorld() == this) CurrentWorld() = live.empty() ? nullptr : live.back();
}

void World::DontDestroyOnLoad(Node& node) {
    if (node.Parent() != persistentRoot_) persistentRoot_->AddChild(node.shared_from_this());
}

void World::Tick(double deltaTime) {
    CurrentWorld() = this;
    deltaTime_ = static_cast<float>(deltaTime);
    time_ += deltaTime;
    ++frameCount_;

    EnterPhase(FramePhase::Input);
    input_->Dispatch();
    EnterPhase(FramePhase::Update);
    RunUpdates(deltaTime_);
    EnterPhase(FramePhase::Timers);
    scheduler_->Tick();
    EnterPhase(FramePhase::Tweens);
    tweens_->Tick(deltaTime_);
    EnterPhase(FramePhase::EndOfFrame);
    scheduler_->RunEndOfFrame();
    FlushDestroyQueue();
    EnterPhase(FramePhase::SceneLoad);
    // A load asked for during frame 5 waits for the end of frame 6.
    if (pendingScene_ && pendingScene_->requestedFrame < frameCount_) FinishSceneLoad();
    phase_ = FramePhase::Between;
}

void World::RunAtPhase(FramePhase phase, std::function<void()> work) {
    phaseWork_.push_back({phase, frameCount_, std::move(work)});
}

void World::EnterPhase(FramePhase phase) {
    phase_ = phase;
    if (phaseWork_.empty()) return;
    // Work asked for during this frame waits for the next one; work may ask for more meanwhile.
    std::vector<std::function<void()>> due;
    // Due work is taken out before any of it runs, so a call to RunAtPhase from inside it can't
    // upset this list. Work asked for in frame 7 is due from frame 8, even if its phase was still
    // ahead in frame 7.
    std::erase_if(phaseWork_, [&](PhaseWork& w) {
        if (w.phase != phase || w.frame >= frameCount_) return false;
        due.push_back(std::move(w.work));
        return true;
    });
    for (auto& work : due) work();
}

void World::RegisterForUpdates(Component& component) {
    // The sweep in RunUpdates clears this flag, so a component switched off and on again before
    // then keeps its single entry.
    if (component.inUpdateList_) return;
    component.inUpdateList_ = true;
    updatables_.push_back(component.weak_from_this());
}

void World::RunUpdates(float deltaTime) {
    // One lock per component per frame; components enabled during this pass wait for the next frame.
    updating_.clear();
    bool sawDead = false;
    for (auto& weak : updatables_) {
        auto c = weak.lock();
        if (c && c->live_ && !c->destroyed_)
            updating_.push_back(std::move(c));
        else
            sawDead = true;
    }
    // Separate passes, so that within a frame every Start comes before the first Update and every
    // Update before the first LateUpdate. The flags are tested again each time, as an earlier
    // callback may have disabled or destroyed the component.
    for (auto& c : updating_) {
        if (!c->started_ && c->live_ && !c->destroyed_) {
            c->started_ = true;
            c->Start();
        }
    }
    for (auto& c : updating_)
        if (c->started_ && c->live_ && !c->destroyed_) c->Update(deltaTime);
    for (auto& c : updating_)
        if (c->started_ && c->live_ && !c->destroyed_) c->LateUpdate(deltaTime);
    for (auto& c : updating_) sawDead = sawDead || !c->live_ || c->destroyed_;
    updating_.clear();
    if (!sawDead) return;
    std::erase_if(updatables_, [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        if (c && c->live_ && !c->destroyed_) return false;
        if (c) c->inUpdateList_ = false;
        return true;
    });
}

void World::QueueDestroy(std::shared_ptr<Node> node) {
    destroyNodes_.push_back(std::move(node));
}

void World::QueueDestroy(std::shared_ptr<Component> component) {
    destroyComponents_.push_back(std::move(component));
}

void World::FlushDestroyQueue() {
    // Destroy hooks may destroy more; keep going until the queues are empty.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        // Swapped out first, so hooks push into a fresh queue instead of the one being walked; the
        // local list keeps each component alive until its destruction is done.
        auto components = std::exchange(destroyComponents_, {});
        for (auto& c : components) {
            if (Node* owner = c->GetNode()) owner->DestroyComponentNow(c.get());
        }
        auto nodes = std::exchange(destroyNodes_, {});
        for (auto& n : nodes) n->DestroyNow();
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool World::LoadSceneAsync(const std::string& name, std::function<void()> onLoaded) {
    if (!scenes_.count(name)) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    // Replaces a request that is still waiting, whose callback then never runs.
    pendingScene_ = PendingScene{name, std::move(onLoaded), frameCount_};
    return true;
}

void World::FinishSceneLoad() {
    auto pending = std::move(*pendingScene_);
    // Cleared before the builder and the callbacks run, so a scene they ask for isn't wiped.
    pendingScene_.reset();
    for (auto& child : std::vector<std::shared_ptr<Node>>(sceneRoot_->Children())) child->Destroy();
    // The old scene's destroy hooks run here, before the builder fills the same root.
    FlushDestroyQueue();
    activeScene_ = pending.name;
    scenes_[pending.name](*sceneRoot_);
    sceneLoaded.Raise(pending.name);
    if (pending.onLoaded) pending.onLoaded();
}

void World::NotifyApplicationPause(bool paused) {
    // Gathered first, since a handler may enable components and so grow updatables_ during the
    // walk. Only components registered for updates are told.
    std::vector<std::shared_ptr<Component>> live;
    for (auto& w : updatables_)
        if (auto c = w.lock(); c && c->live_) live.push_back(c);
    for (auto& c : live)
        if (!c->destroyed_) c->OnApplicationPause(paused);
}

void World::NotifyApplicationQuit() {
    quitting_ = true;
    std::vector<std::shared_ptr<Component>> live;
    for (auto& w : updatables_)
        if (auto c = w.lock(); c && c->live_) live.push_back(c);
    for (auto& c : live)
        if (!c->destroyed_) c->OnApplicationQuit();
}

}  // namespace engine
