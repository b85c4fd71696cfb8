#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Orvane::Toolkits {

/// Short native notices ("No Ad").
class IToastService {
  public:
    virtual ~IToastService() = default;
    virtual void ShowToast(const std::string& text) = 0;
};

/// Whether the device has any network at all.
class INetworkReachability {
  public:
    virtual ~INetworkReachability() = default;
    virtual bool IsReachable() const = 0;
};

/// Runtime permissions of the platform.
class IPermissionService {
  public:
    virtual ~IPermissionService() = default;
    virtual void RequestPermission(const std::string& permission) = 0;
    virtual void RequestPermissions(const std::vector<std::string>& permissions) = 0;
};

/// The device's locale.
class ILocaleService {
  public:
    virtual ~ILocaleService() = default;
    /// Country code of the locale the user chose ("DE"); "" when the locale names none.
    virtual std::string Country() const = 0;
    /// Country code of the platform's default locale.
    virtual std::string DefaultCountry() const = 0;
    /// Language code ("de").
    virtual std::string Language() const = 0;
};

/// App-level switches of the platform that the start-up sets.
class IApplicationRuntime {
  public:
    virtual ~IApplicationRuntime() = default;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    /// True: the screen never dims while the game runs; false: the system's own timeout.
    virtual void SetScreenNeverSleep(bool neverSleep) = 0;
    /// Switches off the engine's own usage analytics, device statistics and performance reporting.
    virtual void DisableEngineAnalytics() = 0;
};

// --- desktop back-ends ---

/// Writes the toast to the log (the window replaces it with an on-screen toast).
class LogToastService final : public IToastService {
  public:
    void ShowToast(const std::string& text) override;
};

/// A desktop is taken to be online.
class AlwaysReachableNetwork final : public INetworkReachability {
  public:
    bool IsReachable() const override { return true; }
};

/// The desktop has no runtime permissions: every request is granted without asking.
class NoPermissionService final : public IPermissionService {
  public:
    void RequestPermission(const std::string&) override {}
    void RequestPermissions(const std::vector<std::string>&) override {}
};

/// Reads the POSIX locale variables (LC_ALL, then LC_MESSAGES, then LANG; "de_DE.UTF-8" gives the
/// country "DE" and the language "de"). The default locale is LANG alone.
class EnvironmentLocaleService final : public ILocaleService {
  public:
    std::string Country() const override;
    std::string DefaultCountry() const override;
    std::string Language() const override;

    struct Parts {
        std::string language;
        std::string country;
    };
    /// "ll_CC.codeset@modifier" → {"ll", "CC"}; "C" and "POSIX" name no language or country.
    static Parts Split(const std::string& locale);
};

/// Keeps what the start-up asked for, so that the window's frame loop can follow it.
class DesktopApplicationRuntime final : public IApplicationRuntime {
  public:
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
    void SetScreenNeverSleep(bool neverSleep) override { screenNeverSleep_ = neverSleep; }
    /// The desktop engine gathers no usage data; only noted.
    void DisableEngineAnalytics() override { engineAnalyticsDisabled_ = true; }

    int TargetFrameRate() const { return targetFrameRate_; }
    bool ScreenNeverSleep() const { return screenNeverSleep_; }
    bool EngineAnalyticsDisabled() const { return engineAnalyticsDisabled_; }

  private:
    int targetFrameRate_ = 60;
    bool screenNeverSleep_ = false;
    bool engineAnalyticsDisabled_ = false;
};

/// Where the toolkit finds the small device services. Each starts as its desktop back-end; the app or a
/// test replaces them. Setting null puts the desktop back-end back.
class DeviceServices {
  public:
    static IToastService& Toast();
    static INetworkReachability& Network();
    static IPermissionService& Permissions();
    static ILocaleService& Locale();
    static IApplicationRuntime& Application();

    static void SetToast(std::shared_ptr<IToastService> service);
    static void SetNetwork(std::shared_ptr<INetworkReachability> service);
    static void SetPermissions(std::shared_ptr<IPermissionService> service);
    static void SetLocale(std::shared_ptr<ILocaleService> service);
    static void SetApplication(std::shared_ptr<IApplicationRuntime> service);
};

}  // namespace Orvane::Toolkits
