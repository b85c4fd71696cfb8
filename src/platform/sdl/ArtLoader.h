#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/sdl/ArtCache.h"

namespace sdl {

/// The procedural pictures made or read on a thread of their own, so that the window can show its first
/// frames meanwhile. The thread only fills pixel buffers; whoever takes them makes the textures.
///
/// The pictures change hands once, through a future: the worker does not touch them after handing them
/// over, and the taker does not see them before. A worker that fails (cannot start, throws) hands over no
/// pictures and says why; the window then draws each picture when it is first shown.
class ArtLoader {
  public:
    struct Result {
        ArtCache::Pictures pictures;
        bool fromCache = false;
        /// How long the worker took.
        double milliseconds = 0.0;
        /// Why no pictures came ("" when they did).
        std::string failure;
    };
    /// The work: the pictures, and whether they came from the cache. It may end early once `stop` is
    /// asked (its pictures are then thrown away).
    using Work = std::function<ArtCache::Pictures(std::stop_token stop, bool& fromCache)>;
    /// The window's work: the art cache of `cache` read, or the pictures drawn and stored in it.
    static Work ReadOrDraw(ArtCache cache);

    /// Starts the work on its own thread at once; `done`, when given, is called on that thread once the
    /// result can be taken (the window wakes its loop with it).
    explicit ArtLoader(Work work, std::function<void()> done = {});
    /// Asks the work to stop and waits for the thread.
    ~ArtLoader();
    ArtLoader(const ArtLoader&) = delete;
    ArtLoader& operator=(const ArtLoader&) = delete;

    /// The worker's result, waiting at most `wait` for it; nullopt while it works, and once taken.
    std::optional<Result> Take(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool Taken() const { return !result_.valid(); }

  private:
    std::future<Result> result_;
    // Last: its destructor asks the stop and joins before the future goes.
    std::jthread worker_;
};

}  // namespace sdl
