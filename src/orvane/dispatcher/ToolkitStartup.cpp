#include "orvane/dispatcher/ToolkitStartup.h"

#include <memory>

#include "orvane/analytics/AnalyticsHelper.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/analytics/JsonLinesAnalyticsBackend.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/remoteconfig/FileRemoteConfigService.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"
#include "orvane/services/GooglePlayServices.h"
#include "orvane/services/LocalGamesService.h"

namespace Orvane::Toolkits {

void ToolkitStartup::InstallDesktopServices(const DesktopServiceOptions& options) {
    FirebaseRemoteConfig::SetService(std::make_shared<FileRemoteConfigService>(
        FileRemoteConfigService::ResolvePath(options.remoteConfigFile)));
    FirebaseAnalytics::SetBackend(
        std::make_shared<JsonLinesAnalyticsBackend>(JsonLinesAnalyticsBackend::DefaultPath()));
    GooglePlayServices::SetService(
        std::make_shared<LocalGamesService>(LocalGamesService::DefaultPath(), options.playerName));
}

Dispatcher* ToolkitStartup::RunStartupHooks(engine::World& world) {
    CloudConfig::Load();
    // The dispatcher's new-user check reads the previous run's login date, which the analytics
    // helper then moves on to now; so the dispatcher goes first.
    Dispatcher* dispatcher = Dispatcher::Initialize(world);
    AnalyticsHelper::Initialize();
    return dispatcher;
}

}  // namespace Orvane::Toolkits
