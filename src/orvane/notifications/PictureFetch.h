#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace Orvane {

/// One picture download running on a worker thread. The main loop polls `done`; once it is true the
/// other members are final and belong to the main loop.
struct PictureFetch {
    std::atomic<bool> done{false};
    bool ok = false;
    std::string bytes;
    std::string error;

    /// Starts fetching `url` (http or https only, certificates checked, at most `timeoutSeconds`,
    /// redirects only to http or https, at most kMaxBytes). Never throws; a refused address finishes at
    /// once with an error.
    static std::shared_ptr<PictureFetch> Start(const std::string& url,
                                               double timeoutSeconds = kTimeoutSeconds);

    /// Whether `url` starts with "http://" or "https://" (letter case ignored).
    static bool IsWebAddress(const std::string& url);

    static constexpr double kTimeoutSeconds = 3.0;
    /// A notification picture is small; anything far larger is not one.
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;
};

}  // namespace Orvane
