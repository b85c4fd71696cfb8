#pragma once
#include <memory>
#include <string>
#include <vector>

#include "orvane/device/DeviceBackends.h"

namespace testing_support {

/// Stands in for the system's opener while it lives: keeps every address handed to it instead of
/// starting a browser or mail program.
class RecordingUrlOpener {
  public:
    RecordingUrlOpener() {
        auto opener = std::make_shared<Opener>();
        opener_ = opener.get();
        Tavrin::DeviceBackends::SetUrlOpener(std::move(opener));
    }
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
    Opener* opener_ = nullptr;
};

}  // namespace testing_support
