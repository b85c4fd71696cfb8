/*
 * Runs the toolkit's start-up as a coroutine and then drives the ad facade frame by frame.
 * Initialize creates the dispatcher, decides whether the player is new and starts WorkProgress,
 * which may stay suspended in GdprProgress until the privacy rule is accepted. TryInitAdManager
 * only raises a flag, and Update acts on it once the network is reachable. The login date, play
 * minutes and accepted rule live in the preference store, and their setters flush at once.
 */
#include "orvane/dispatcher/Dispatcher.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RunScope.h"
#include "engine/Scheduler.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/platform/Utils.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"
#include "orvane/services/GooglePlayServices.h"

namespace Orvane::Toolkits {

namespace {

std::shared_ptr<IAdFacade>& TheAdFacade() {
    static engine::RunLocal<std::shared_ptr<IAdFacade>> facade;
    return facade;
}

engine::PreferenceStore& Prefs() {
    return engine::Preferences::Get();
}

bool InGdprCountry(const AppSettings& settings) {
    std::string country = Utils::GetCountry();
    // Only the device's country is upper-cased, so the entries in the settings must be in capitals
    // to match.
    for (auto& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::find(settings.gdprCountries.begin(), settings.gdprCountries.end(), country) !=
           settings.gdprCountries.end();
}

}  // namespace

// --- stored values ---

AppSettings* Dispatcher::appSettings() {
    return AppSettings::Get();
}

bool Dispatcher::AcceptGdprRule() {
    return Prefs().GetInt(kAcceptGdprRule, 0) != 0;
}

void Dispatcher::SetAcceptGdprRule(bool accepted) {
    Prefs().SetInt(kAcceptGdprRule, accepted ? 1 : 0);
    Prefs().Flush();
}

engine::DateTime Dispatcher::FirstLoginDate() {
    // A missing date takes the same path as an unreadable one: both give the current time, and
    // nothing is written back.
    if (auto date = engine::DateTime::Parse(Prefs().GetString(kFirstLoginDate, ""))) return *date;
    return engine::WallClock::Now();
}

void Dispatcher::SetFirstLoginDate(engine::DateTime date) {
    Prefs().SetString(kFirstLoginDate, date.ToString());
    Prefs().Flush();
}

int Dispatcher::GameMinutes() {
    return Prefs().GetInt(kGameMinutes, 0);
}

void Dispatcher::SetGameMinutes(int minutes) {
    Prefs().SetInt(kGameMinutes, minutes);
    Prefs().Flush();
}

void Dispatcher::SetAdFacade(std::shared_ptr<IAdFacade> facade) {
    TheAdFacade() = std::move(facade);
}

IAdFacade* Dispatcher::AdFacade() {
    // The pointer is borrowed: the shared pointer held here is the owner, so a later SetAdFacade
    // may end its life. Fetch it anew rather than storing it.
    return TheAdFacade().get();
}

// --- start-up ---

Dispatcher* Dispatcher::Initialize(engine::World& world) {
    if (Dispatcher* existing = instance_.ThisRun().Get()) return existing;
    engine::Node* node = world.PersistentRoot().CreateChild("[Dispatcher]");
    Dispatcher* dispatcher = node->AddComponent<Dispatcher>();
    // Set before the check and the coroutine start, so code reached from them already finds the
    // instance.
    instance_ = dispatcher;
    dispatcher->NewUserCheck();
    world.Timers().Start(*node, dispatcher->WorkProgress());
    return dispatcher;
}

void Dispatcher::OnDestroy() {
    // Only the registered dispatcher clears the reference; destroying another one leaves it alone.
    if (instance_.ThisRun().Get() == this) instance_ = nullptr;
}

engine::Task Dispatcher::WorkProgress() {
    const AppSettings* settings = appSettings();
    if (!settings) {
        engine::Log::Error("[Toolkits][Dispatcher] Appsetting Not Found!");
        // Leaving here, or at the second settings check, keeps workProgressDone_ false.
        co_return;
    }
    engine::Log::Info("[Toolkits][Dispatcher] 0. Setting Appliction");
    DeviceServices::Application().SetTargetFrameRate(settings->targetFrameRate);
    DeviceServices::Application().SetScreenNeverSleep(settings->screenNeverSleep);
    if (settings->disableVelloAnalytics) DisableVelloAnalytics();

    co_await GdprProgress();

    // The record may have been replaced while the privacy rule held us.
    settings = appSettings();
    if (!settings) co_return;
    if (settings->enableDynamicPermission)
        DeviceServices::Permissions().RequestPermissions(settings->dynamicPermissions);

    engine::Log::Info("[Toolkits][Dispatcher] 1. Initialize Components");
    engine::Log::Info("[Toolkits][Dispatcher] 2. Initialize Analytics Toolkits");
    // The sync callback is in place before analytics are initialized, so a sync set off from there
    // finds it.
    if (settings->enableFirbaseAnalytics)
        FirebaseRemoteConfig::onSyncConfig = [] { CloudConfig::UpdateConfig(); };
    GameAnalytics::Initialize(GetWorld());

    engine::Log::Info("[Toolkits][Dispatcher] 3. Initialize Revenu Toolkits");
    engine::Log::Info("[Toolkits][Dispatcher] 4. Initialize Services Toolkits");
    if (settings->enableGooglePlayLogin) GooglePlayServices::Initialize();
    workProgressDone_ = true;
}

bool Dispatcher::IsNeedShowGdpr() const {
    const AppSettings* settings = appSettings();
    // The null test must come first, because the later operands dereference the settings.
    return settings && settings->enableGDPR && !AcceptGdprRule() && InGdprCountry(*settings);
}

engine::Task Dispatcher::GdprProgress() {
    const AppSettings* settings = appSettings();
    // Settings and country are tested once, on entry; after that only acceptance ends the wait. A
    // rule accepted earlier passes without any delay.
    if (!settings || !settings->enableGDPR || !InGdprCountry(*settings)) co_return;
    while (!AcceptGdprRule()) co_await engine::Wait{1.0};
}

engine::Task Dispatcher::GetPermissions() {
    const AppSettings* settings = appSettings();
    if (!settings) co_return;
    // Copied because the coroutine is suspended between requests, and the settings record may be
    // replaced meanwhile, which would leave the loop on a dead list.
    const std::vector<std::string> permissions = settings->dynamicPermissions;
    for (const std::string& permission : permissions) {
        co_await engine::Wait{0.1};
        DeviceServices::Permissions().RequestPermission(permission);
    }
}

void Dispatcher::DisableVelloAnalytics() {
    DeviceServices::Application().DisableEngineAnalytics();
}

// Sorts the player by what the store holds. No first-login date and no older login key means a new
// player, whose date is stored now. With a date, the player counts as new for the first 24 hours:
// 23.5 hours is new, exactly 24 is not. An unreadable date reads as now, gives about 0 hours and
// so also counts as new.
void Dispatcher::NewUserCheck() {
    if (!Prefs().HasKey(kFirstLoginDate)) {
        if (Prefs().HasKey("lastLoginTime")) {
            // A player from before the first-login date was kept.
            isNewUser = false;
            return;
        }
        isNewUser = true;
        SetFirstLoginDate(engine::WallClock::Now());
        return;
    }
    const engine::DateTime date = FirstLoginDate();
    const double hours = engine::WallClock::Now().SecondsSince(date) / 3600.0;
    isNewUser = hours < 24.0;
    engine::Log::Info(fmt::format("NewUserCheck:{0} -- {1}", date.ToString(), hours));
}

// --- ads and the app's state ---

void Dispatcher::TryInitAdManager() {
    IAdFacade* facade = AdFacade();
    // Nothing is started here; a facade that is already initialized leaves the flag down.
    if (!facade || !facade->IsInitialized()) _needInitAdManager = true;
}

void Dispatcher::Update(float deltaTime) {
    IAdFacade* facade = AdFacade();
    if (_needInitAdManager) {
        // The count starts at 0, so the first frame after a request checks the network at once;
        // later checks come a second apart while it is unreachable.
        _checkCdTime -= deltaTime;
        if (_checkCdTime <= 0.0f) {
            _checkCdTime = 1.0f;
            if (DeviceServices::Network().IsReachable()) {
                if (facade && !facade->IsInitialized()) facade->Initialize();
                _needInitAdManager = false;
            }
        }
    } else if (facade && facade->IsInitialized()) {
        // Skipped in the frame that initializes the facade, so its updates begin with the next
        // one.
        facade->OnUpdate(deltaTime);
    }
    // Worked out again each frame from the state just updated: the rest of the network countdown
    // while a start is pending, otherwise the facade's own time-out, or nothing.
    std::optional<double> due;
    if (_needInitAdManager)
        due = std::max(0.0, double(_checkCdTime));
    else if (facade && facade->IsInitialized())
        due = facade->SecondsUntilUpdateDue();
    // The old timer goes first, so at most one is pending. The new one has an empty callback
    // because its only job is to come due.
    countdownEnds_.Cancel();
    if (engine::World* world = GetWorld(); world && due)
        countdownEnds_ = world->Timers().After(*this, *due, [] {});
}

void Dispatcher::OnApplicationPause(bool pause) {
    _isAppOnPause = pause;
    // A paused app may be closed without another word: what it holds is kept now.
    if (pause) Prefs().Flush();
    if (IAdFacade* facade = AdFacade()) facade->OnApplicationPause(pause);
    engine::Log::Info(fmt::format("[Toolkits][Dispatcher] OnApplicationPause:{0}", pause ? "True" : "False"));
}

// --- play-time and retention events ---

void Dispatcher::GameMinuteEvent(int minutes) {
    // Minutes 5, 10, 20 and 30 report, then every tenth: 15 and 35 are silent, 40 sends
    // "duration_40m".
    if (minutes == 5 || minutes == 10 || minutes == 20 || minutes == 30 ||
        (minutes > 30 && minutes % 10 == 0)) {
        GameAnalytics::OnCustomEvent(fmt::format("duration_{0}m", minutes));
    }
}

engine::Task Dispatcher::HandleGameTime() {
    while (true) {
        co_await engine::Wait{kOneMinute};
        if (!_isAppOnPause) SetGameMinutes(GameMinutes() + 1);
        GameMinuteEvent(GameMinutes());
    }
}

void Dispatcher::HandleRetentionEvent() {
    if (!Prefs().HasKey(kFirstLoginDate)) {
        // The first call only stores the date and reports nothing; day counts begin with a later
        // call.
        SetFirstLoginDate(engine::WallClock::Now());
        return;
    }
    // Whole elapsed days, not calendar days: 47 hours is 1.96 days and reports "retention_1".
    const double days = std::trunc(engine::WallClock::Now().SecondsSince(FirstLoginDate()) / 86400.0);
    GameAnalytics::OnCustomEvent(fmt::format("retention_{0}", static_cast<long long>(days)));
}

}  // namespace Orvane::Toolkits
