/*
 * Keeps time for named animations on numbered tracks and raises `complete` as passes end.
 * SetAnimation and AddAnimation turn a name into an entry that either plays or waits in the queue,
 * with a start time on the clock of the entry before it. Advance walks each track from event to
 * event, a completion or a queued start, and hands unused time to what follows. Listeners may
 * change tracks in the middle of that walk; the generation counter reveals a replaced or cleared
 * entry.
 */
#include "engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TimeTolerance.h"

namespace engine {

namespace {
// A listener that keeps restarting zero-length animations can't hang the frame.
constexpr int kMaxStepsPerFrame = 256;
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentOf<SkeletonAnimation>(other),
      skeletonData(other.skeletonData),
      animations(other.animations),
      startAnimation(other.startAnimation),
      startLoop(other.startLoop),
      timeScale(other.timeScale) {}

std::string SkeletonAnimation::Where() const {
    return GetNode() ? GetNode()->Path() : std::string("(no node)");
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const {
    return Duration(name).has_value();
}

std::optional<float> SkeletonAnimation::Duration(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return a.duration;
    return std::nullopt;
}

std::optional<SkeletonAnimation::Entry> SkeletonAnimation::MakeEntry(std::string_view name, bool loop,
                                                                     const char* call) {
    const auto duration = Duration(name);
    if (!duration) {
        Log::Warning(fmt::format("[SkeletonAnimation] {}: animation '{}' not found in '{}' on '{}'", call,
                                 name, skeletonData, Where()));
        return std::nullopt;
    }
    Entry e;
    e.name = std::string(name);
    // The length is copied into the entry, so later edits to `animations` do not reach what is
    // already playing or queued. A negative length counts as zero.
    e.duration = std::max(0.0, double(*duration));
    e.loop = loop;
    return e;
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    auto entry = MakeEntry(name, loop, "SetAnimation");
    if (!entry) return false;
    Track& t = tracks_[track];
    t.queue.clear();
    t.current = std::move(entry);
    // Tells an AdvanceTrack that is in the middle of raising `complete` that its entry was
    // replaced.
    ++t.generation;
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    auto entry = MakeEntry(name, loop, "AddAnimation");
    if (!entry) return false;
    Track& t = tracks_[track];
    if (!t.current && t.queue.empty()) {
        if (delay <= 0.0f) {
            t.current = std::move(entry);
            ++t.generation;
        } else {
            entry->startAt = delay;
            t.queue.push_back(std::move(*entry));
        }
        return true;
    }
    const bool afterCurrent = t.queue.empty();
    // With the queue empty there must be a current entry, as the case with neither returned above.
    const Entry& previous = afterCurrent ? *t.current : t.queue.back();
    if (delay > 0.0f) {
        entry->startAt = delay;
    } else {
        // When the previous one completes, as seen from its own clock.
        const double elapsed = afterCurrent ? previous.time : 0.0;
        double end = elapsed;
        if (previous.duration > 0.0) {
            // A 2 s loop at 4.5 s ends its pass at (floor(2.25) + 1) * 2 = 6, so a delay of -0.5
            // starts the next one at 5.5. A finished non-looping entry gives its present time,
            // which means at once.
            if (previous.loop)
                end = previous.duration * (std::floor(elapsed / previous.duration + kAnimationTolerance) + 1);
            else
                end = std::max(previous.duration, elapsed);
        }
        entry->startAt = std::max(0.0, end + delay);
    }
    t.queue.push_back(std::move(*entry));
    return true;
}

void SkeletonAnimation::ClearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    // The track itself stays in the map, because AdvanceTrack may be holding a reference to it
    // while a listener clears it.
    it->second.current.reset();
    it->second.queue.clear();
    ++it->second.generation;
}

void SkeletonAnimation::ClearTracks() {
    for (auto& [index, t] : tracks_) {
        t.current.reset();
        t.queue.clear();
        ++t.generation;
    }
}

std::string SkeletonAnimation::CurrentAnimationName(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.current ? it->second.current->name : std::string();
}

bool SkeletonAnimation::IsLooping(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.current && it->second.current->loop;
}

double SkeletonAnimation::TrackTime(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.current ? it->second.current->time : 0.0;
}

size_t SkeletonAnimation::QueuedCount(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.queue.size();
}

void SkeletonAnimation::Awake() {
    if (!startAnimation.empty()) SetAnimation(0, startAnimation, startLoop);
}

void SkeletonAnimation::Update(float deltaTime) {
    Advance(double(deltaTime) * timeScale);
}

void SkeletonAnimation::Advance(double seconds) {
    // Listeners can add tracks during the walk; with the indices copied first, a new track waits
    // for the next Advance.
    std::vector<int> indices;
    for (auto& [index, t] : tracks_) indices.push_back(index);
    for (int index : indices) AdvanceTrack(index, seconds);
}

void SkeletonAnimation::AdvanceTrack(int track, double seconds) {
    // std::map keeps references valid while listeners add tracks.
    Track& t = tracks_[track];
    double remaining = std::max(0.0, seconds);
    // Each round handles at most one moment in time. A 0.01 s loop advanced by 5 s stops after 256
    // passes, and the time left over is dropped.
    for (int step = 0; step < kMaxStepsPerFrame; ++step) {
        if (!t.current) {
            if (t.queue.empty()) return;
            Entry& next = t.queue.front();
            if (next.startAt > remaining + kAnimationTolerance) {
                next.startAt -= remaining;
                return;
            }
            remaining = std::max(0.0, remaining - next.startAt);
            t.current = std::move(next);
            t.current->time = 0.0;
            t.queue.pop_front();
            continue;
        }
        Entry& e = *t.current;
        // A looping entry's time is not wrapped, so queued start times stay comparable with it. A
        // 1 s loop at 0.9 advanced by 0.3 completes at 1 and has 0.2 left. A zero-length loop
        // takes the second branch and completes just once.
        double nextComplete = kNever;
        if (e.duration > 0.0 && e.loop)
            nextComplete = (std::floor(e.time / e.duration + kAnimationTolerance) + 1) * e.duration;
        else if (!e.completed)
            nextComplete = e.duration;
        const double nextStart = t.queue.empty() ? kNever : t.queue.front().startAt;
        const double target = e.time + remaining;
        double event = std::min(nextComplete, nextStart);
        if (event > target + kAnimationTolerance) {
            e.time = target;
            return;
        }
        // A queued start can lie behind the clock when it was added late with a short delay; the
        // clock must not run backwards for it.
        event = std::max(event, e.time);
        remaining = std::max(0.0, target - event);
        e.time = event;
        if (nextComplete <= event + kAnimationTolerance) {
            if (!e.loop || e.duration <= 0.0) e.completed = true;
            // A listener may replace or clear the entry behind `e`, so the name and generation are
            // copied first and `e` is not touched after the call.
            const uint64_t generation = t.generation;
            const std::string name = e.name;
            complete.Raise(name);
            // A listener that set something new gets the rest of the frame.
            if (t.generation != generation) continue;
        }
        // When both fall on the same moment, `complete` has been raised before this handover. An
        // entry whose successor starts before its end is cut off here without a `complete`: a 2 s
        // animation followed with a delay of 0.5 stops at 0.5.
        if (t.current && !t.queue.empty() &&
            t.queue.front().startAt <= t.current->time + kAnimationTolerance) {
            t.current = std::move(t.queue.front());
            t.current->time = 0.0;
            t.queue.pop_front();
        }
    }
}

}  // namespace engine
