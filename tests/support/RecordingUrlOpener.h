#pragma once
#include <memory>
#include <string>
#include <vector>

#include "orvane/device/DeviceBackends.h"

namespace testing_support {

/// Stands in for the system's opener while it lives: keeps every address handed to it instead of
/// starting a browser or mail program. An app's start puts the desktop opener back: Install again after.
class RecordingUrlOpener {
  public:
    RecordingUrlOpener() { Install(); }
    void Install() { Tavrin::DeviceBackends::SetUrlOpener(opener_); }
    ~RecordingUrlOpener() { Tavrin::DeviceBackends::SetUrlOpener(nullptr); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    const std::vector<std::string>& Opened() const { return opener_->opened; }

  private:
    struct Opener final : Tavrin::IUrlOpener {
        bool Open(const std::string& uri) override {
            opened.push_back(uri);
            return true;
        }
        std::vector<std::string> opened;
    };
    std::shared_ptr<Opener> opener_ = std::make_shared<Opener>();
};

}  // namespace testing_support
