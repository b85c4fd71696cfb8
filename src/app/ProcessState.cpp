/*
 * Puts process-wide state back to its starting point in one pass. Classes with a reset of their
 * own are told to run it, loaded configs are unloaded, and slots that hold an installed object are
 * set to null. The device back ends and services go back to their desktop versions instead of to
 * null.
 */
#include "app/ProcessState.h"

#include "common/MonoSingleton.h"
#include "configs/BlocksConfig.h"
#include "configs/GameConfig.h"
#include "configs/ThemesConfig.h"
#include "engine/Template.h"
#include "game/board/BoardFeedback.h"
#include "game/board/ShapesConfig.h"
#include "game/core/GameGloble.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/play/PropSwitches.h"
#include "orvane/ads/AdManager.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/analytics/AnalyticsHelper.h"
#include "orvane/analytics/FirebaseAnalytics.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/device/DeviceBackends.h"
#include "orvane/device/VibrateManager.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/notifications/FirebaseMessage.h"
#include "orvane/notifications/NotificationMgr.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"
#include "orvane/services/GooglePlayServices.h"
#include "orvane/share/ShareManager.h"

namespace Tavrin {

// State that a class keeps in statics or singletons needs its own line here, or it carries over
// into the next game of the same process.
void ResetProcessState() {
    using namespace Orvane::Toolkits;
    MonoSingletonRuns::BeginNewRun();
    // The game core and its call points.
    Tavrin::GameGloble::ResetForNewRun();
    Tavrin::PropSwitches::Reset();
    // Null takes out what the last run installed, so this slot keeps no pointer into a run that is
    // over.
    Tavrin::BoardFeedback::Install(nullptr);
    Tavrin::BlocksConfig::Unload();
    Tavrin::ThemesConfig::Unload();
    Tavrin::ShapesConfig::Unload();
    Tavrin::GameConfig::Unload();
    engine::Template::ClearCache();
    Tavrin::NewPlayerSteps::ResetForNewRun();
    Dispatcher::ResetForNewRun();
    CloudConfig::ResetForNewRun();
    FirebaseRemoteConfig::ResetForNewRun();
    GameAnalytics::ResetForNewRun();
    FirebaseAnalytics::ResetForNewRun();
    AnalyticsHelper::ResetForNewRun();
    GooglePlayServices::ResetForNewRun();
    GoogleUMP::ResetForNewRun();
    AdManager::ResetForNewRun();
    MediationSdk::Install(nullptr);
    Tavrin::VibrateManager::ResetForNewRun();
    Tavrin::AudioManager::ResetEvents();
    Orvane::NotificationMgr::SetNative(nullptr);
    FirebaseMessage::SetService(nullptr);
    Tavrin::DeviceBackends::ResetToDesktop();
    DeviceServices::ResetToDesktop();
    Tavrin::ShareManager::SetSheet(nullptr);
}

}  // namespace Tavrin
