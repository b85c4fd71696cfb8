/*
 * Stands in for the device services and the ad facade, so that tests need no real device. The
 * network and locale fakes answer from public fields that a test sets, while the permission and
 * toast fakes store the calls they receive. The ad facade fake does both.
 */
#pragma once
#include <string>
#include <vector>

#include "orvane/dispatcher/IAdFacade.h"
#include "orvane/platform/DeviceServices.h"

namespace toolkit_test {

/// Online or offline as the test says.
class FakeNetwork final : public Orvane::Toolkits::INetworkReachability {
  public:
    bool IsReachable() const override { return reachable; }
    bool reachable = true;
};

// Country and default country are separate fields, so a test can give them different values and
// see which one was asked for.
class FakeLocale final : public Orvane::Toolkits::ILocaleService {
  public:
    std::string Country() const override { return country; }
    std::string DefaultCountry() const override { return defaultCountry; }
    std::string Language() const override { return language; }
    std::string country = "US";
    std::string defaultCountry = "US";
    std::string language = "en";
};

// Single requests and batches are kept apart, so a test can tell which of the two calls was made.
class FakePermissions final : public Orvane::Toolkits::IPermissionService {
  public:
    void RequestPermission(const std::string& p) override { single.push_back(p); }
    void RequestPermissions(const std::vector<std::string>& ps) override { batches.push_back(ps); }
    std::vector<std::string> single;
    std::vector<std::vector<std::string>> batches;
};

class FakeToast final : public Orvane::Toolkits::IToastService {
  public:
    void ShowToast(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

/// Counts what the dispatcher asks of the ad facade.
class FakeAdFacade final : public Orvane::Toolkits::IAdFacade {
  public:
    bool IsInitialized() const override { return initialized; }
    // Repeated calls are counted, not ignored, so a double start shows up as 2.
    void Initialize() override {
        ++initializeCount;
        initialized = true;
    }
    void OnUpdate(float deltaTime) override {
        ++updateCount;
        // Only the latest delta is kept; updateCount tells how many updates there were.
        lastDelta = deltaTime;
    }
    void OnApplicationPause(bool pause) override { pauses.push_back(pause); }

    bool initialized = false;
    int initializeCount = 0;
    int updateCount = 0;
    float lastDelta = 0.0f;
    std::vector<bool> pauses;
};

}  // namespace toolkit_test
