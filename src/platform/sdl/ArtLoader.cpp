#include "platform/sdl/ArtLoader.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <exception>
#include <utility>

namespace sdl {

namespace {

// Drawing takes every core for a while, just as the window starts and shows its first frames: those
// come first. The threads the worker then starts to draw on inherit this.
void YieldToTheWindow() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace

ArtLoader::Work ArtLoader::ReadOrDraw(ArtCache cache) {
    return [cache = std::move(cache)](std::stop_token stop, bool& fromCache) {
        if (auto stored = cache.Load()) {
            fromCache = true;
            return std::move(*stored);
        }
        YieldToTheWindow();
        return cache.DrawAndStore(std::move(stop));
    };
}

ArtLoader::ArtLoader(Work work, std::function<void()> done) {
    std::promise<Result> promise;
    result_ = promise.get_future();
    try {
        worker_ = std::jthread([work = std::move(work), done = std::move(done),
                                promise = std::move(promise)](std::stop_token stop) mutable {
            const auto start = std::chrono::steady_clock::now();
            Result result;
            try {
                result.pictures = work(stop, result.fromCache);
            } catch (const std::exception& e) {
                result = Result{};
                result.failure = e.what();
            } catch (...) {
                result = Result{};
                result.failure = "an unknown failure";
            }
            result.milliseconds =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            promise.set_value(std::move(result));
            if (done) done();
        });
    } catch (const std::exception&) {
        // The promise went with the thread that never started: Take finds it broken and says so.
    }
}

ArtLoader::~ArtLoader() = default;

std::optional<ArtLoader::Result> ArtLoader::Take(std::chrono::milliseconds wait) {
    if (!result_.valid() || result_.wait_for(wait) != std::future_status::ready) return std::nullopt;
    try {
        return result_.get();
    } catch (const std::exception& e) {
        Result failed;
        failed.failure = std::string("the worker could not start: ") + e.what();
        return failed;
    }
}

}  // namespace sdl
