#pragma once
#include <cstdint>

namespace Orvane::Toolkits {

/// What a rewarded video ended with, as the caller of AdManager::ShowRewardedVideo hears it.
enum class RewardedResult : int32_t {
    Failed = 0,
    Closed = 1,
    Rewarded = 2,
};

}  // namespace Orvane::Toolkits
