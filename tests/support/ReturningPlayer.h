#pragma once
#include "common/storage/StorageData.h"

namespace testing_support {

/// Marks the first-play guide as done in the installed store, so a run starts like a returning
/// player's: straight into classic play. Call after App::Start and before the first frame.
inline void FinishFirstPlayGuide() {
    Tavrin::StorageData<int>("GameGuideSystem_NowGuideIndex", 0).SetValue(3);
}

}  // namespace testing_support
