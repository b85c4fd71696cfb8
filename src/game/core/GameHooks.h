#pragma once
#include <functional>
#include <string>

namespace Tavrin {

class SystemGroup;

/// Calls from the game core out to modules that are built on top of it. Each module (or the app, when
/// it assembles the game) sets its hooks before the game object is first used; an unset hook does
/// nothing, or answers the default written beside it.
struct GameHooks {
    /// Registers the tutorial guide system right after the level system when the game object is made,
    /// and unregisters it when the game object is disposed.
    static inline std::function<void(SystemGroup&)> registerGuideSystem;
    static inline std::function<void(SystemGroup&)> unregisterGuideSystem;
    /// Whether the guide has finished all its steps. Unset: true (no guide, nobody is guided).
    static inline std::function<bool()> hasFinishAllGuide;

    /// Ends an active prop mode when a game fails or ends.
    static inline std::function<void()> endPropMode;

    /// Shows an interstitial ad: placement, protection value (finished games so far), whether it follows
    /// a passed level.
    static inline std::function<void(const std::string& placement, int protectValue, bool isPassLevel)>
        showInterstitial;

    /// The end sequence of a journey level.
    static inline std::function<void(bool isWin)> themeJourneyEnd;
    /// The journey record's `randomType` (1: the journey draws shapes by the daily rule). Unset: 0.
    static inline std::function<int()> journeyRandomType;

    /// Every hook unset (tests, a new run in the same process).
    static void Reset() {
        registerGuideSystem = nullptr;
        unregisterGuideSystem = nullptr;
        hasFinishAllGuide = nullptr;
        endPropMode = nullptr;
        showInterstitial = nullptr;
        themeJourneyEnd = nullptr;
        journeyRandomType = nullptr;
    }
};

}  // namespace Tavrin
