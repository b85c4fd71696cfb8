#pragma once
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

/// One animation of a skeleton: its name and length in seconds.
struct SkeletonClip {
    std::string name;
    float duration = 1.0f;
};

/// A skeletal-animation stand-in (animated trophies, boxes, decorations): named animations with lengths
/// played on numbered tracks. Drawing shows `skeletonData` with the current animation's name; the logic
/// is the timing.
///
/// SetAnimation replaces what a track plays (and drops what was queued on it). AddAnimation queues an
/// animation after the track's last one: a positive `delay` starts it that many seconds after the
/// previous one started; zero or less starts it when the previous one completes (a looping one: at the
/// end of its current pass) plus `delay`. On an empty track it starts after `delay`.
///
/// `complete` is raised with the animation's name each time a pass ends: once for a non-looping
/// animation, which then stays on its track holding its last frame; at each pass for a looping one. A
/// listener may set or add animations; the time left in the frame carries into them. Time advances in
/// Update by the frame time × `timeScale`, only while the node is active.
class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
  public:
    SkeletonAnimation() = default;
    /// Copies what was authored, not what is playing.
    SkeletonAnimation(const SkeletonAnimation& other);
    const char* TypeName() const override { return "SkeletonAnimation"; }

    /// Which skeleton is shown (a trophy's, a box's); the platform draws it by this name.
    std::string skeletonData;
    std::vector<SkeletonClip> animations;
    /// Played on track 0 when the component wakes, when not empty.
    std::string startAnimation;
    bool startLoop = false;
    float timeScale = 1.0f;

    Event<const std::string&> complete;

    bool HasAnimation(std::string_view name) const;
    /// The animation's length, or nullopt when it has none of that name.
    std::optional<float> Duration(std::string_view name) const;

    /// False (logged) for an unknown name; the track is then left as it was.
    bool SetAnimation(int track, std::string_view name, bool loop);
    bool AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();

    /// "" when the track plays nothing.
    std::string CurrentAnimationName(int track = 0) const;
    bool IsLooping(int track = 0) const;
    /// Seconds since the track's current animation started.
    double TrackTime(int track = 0) const;
    size_t QueuedCount(int track = 0) const;

    /// Moves every track on by `seconds` (Update does this with the frame time).
    void Advance(double seconds);

    void Awake() override;
    void Update(float deltaTime) override;

  private:
    struct Entry {
        std::string name;
        double duration = 0.0;
        bool loop = false;
        double time = 0.0;
        /// Queued: when it starts, in seconds of the previous entry's time (or of waiting, on an empty
        /// track).
        double startAt = 0.0;
        bool completed = false;
    };
    struct Track {
        std::optional<Entry> current;
        std::deque<Entry> queue;
        uint64_t generation = 0;  // changes whenever a caller replaces what the track plays
    };
    std::optional<Entry> MakeEntry(std::string_view name, bool loop, const char* call);
    void AdvanceTrack(int track, double seconds);
    std::string Where() const;

    std::map<int, Track> tracks_;
};

}  // namespace engine
