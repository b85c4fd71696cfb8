#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/FrameRequest.h"
#include "engine/HitTargetList.h"
#include "engine/Node.h"
#include "engine/Units.h"

namespace engine {

class Scheduler;
class TweenRunner;
class InputSystem;

/// Builds a scene's content under the scene root.
using SceneBuilder = std::function<void(Node& sceneRoot)>;

/// Where a world is in its frame. Between frames is where a driver steps it and where work from
/// outside the tree (a script, a test) happens.
enum class FramePhase { Between, Input, Update, Timers, Tweens, EndOfFrame, SceneLoad };

/// One running game: the node tree, the frame loop and the systems that are ticked by it.
///
/// The tree's root is the canvas (kCanvasSize, in the canvas units of engine/Units.h). It has two
/// children: "Scene", emptied when another scene loads, and "Persistent", for nodes that survive scene
/// changes. The frame order is written down once, in Tick.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world being ticked, or else the most recently made one still alive.
    static World* Current();

    Node& Root() { return *root_; }
    Node& SceneRoot() { return *sceneRoot_; }
    Node& PersistentRoot() { return *persistentRoot_; }
    Vec2 CanvasSize() const { return kCanvasSize; }
    /// Moves `node` under the persistent root so that it survives scene loads.
    void DontDestroyOnLoad(Node& node);

    /// Runs one frame of `deltaTime` seconds:
    /// input → Start/Update/LateUpdate → timers and tasks → tweens → end-of-frame work →
    /// deferred destruction → finished scene loads.
    void Tick(double deltaTime);
    /// Seconds of game time since the world began (sum of the frame times).
    double Time() const { return time_; }
    float DeltaTime() const { return deltaTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    FramePhase Phase() const { return phase_; }
    /// Runs `work` at the start of `phase` of the next frame: something from outside the tree that must
    /// happen exactly where the player's input once did (a recorded game played back).
    void RunAtPhase(FramePhase phase, std::function<void()> work);

    Scheduler& Timers() { return *scheduler_; }
    TweenRunner& Tweens() { return *tweens_; }
    InputSystem& Input() { return *input_; }
    /// The nodes that can catch pointers now, in drawing order.
    const HitTargetList& HitTargets() const { return hitTargets_; }
    /// Keeps the window's loop running every frame while the answer lives (see FrameRequest).
    FrameRequest RequestFrames() { return FrameRequest(frameRequests_); }
    bool FramesRequested() const { return *frameRequests_ > 0; }

    // --- scenes ---
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    /// Starts loading a scene; it replaces the current one at the end of the next frame, then
    /// `onLoaded` runs. An unknown name is logged and ignored (answers false).
    bool LoadSceneAsync(const std::string& name, std::function<void()> onLoaded = {});
    const std::string& ActiveSceneName() const { return activeScene_; }
    bool IsLoadingScene() const { return pendingScene_.has_value(); }
    /// Raised after a scene's content has been built, with its name.
    Event<const std::string&> sceneLoaded;

    /// Tells every live component that the app was paused or resumed, or is quitting.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    bool IsQuitting() const { return quitting_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

  private:
    friend class Node;
    void QueueDestroy(std::shared_ptr<Node> node);
    void QueueDestroy(std::shared_ptr<Component> component);
    void RegisterForUpdates(Component& component);
    void RunUpdates(float deltaTime);
    void FlushDestroyQueue();
    void FinishSceneLoad();
    /// Enters `phase` and runs the work waiting for it.
    void EnterPhase(FramePhase phase);

    struct PendingScene {
        std::string name;
        std::function<void()> onLoaded;
        uint64_t requestedFrame;
    };

    // Before the tree: nodes leave it as the tree is taken down.
    HitTargetList hitTargets_;
    std::shared_ptr<Node> root_;
    Node* sceneRoot_ = nullptr;
    Node* persistentRoot_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<InputSystem> input_;
    std::shared_ptr<int> frameRequests_ = std::make_shared<int>(0);
    std::vector<std::weak_ptr<Component>> updatables_;
    std::vector<std::shared_ptr<Component>> updating_;
    std::vector<std::shared_ptr<Node>> destroyNodes_;
    std::vector<std::shared_ptr<Component>> destroyComponents_;
    std::map<std::string, SceneBuilder> scenes_;
    std::optional<PendingScene> pendingScene_;
    std::string activeScene_;
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    uint64_t frameCount_ = 0;
    FramePhase phase_ = FramePhase::Between;
    struct PhaseWork {
        FramePhase phase;
        uint64_t frame;
        std::function<void()> work;
    };
    std::vector<PhaseWork> phaseWork_;
    bool quitting_ = false;
    bool quitRequested_ = false;
};

}  // namespace engine
