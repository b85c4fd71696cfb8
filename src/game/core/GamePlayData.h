#pragma once
#include <cstdint>

namespace Tavrin {

/// Statistics of the current play; a fresh all-zero record at every game start.
struct GamePlayData {
    /// Rotate props used.
    int32_t useRotateNum = 0;
    /// One-block props used.
    int32_t useIndividualNum = 0;
    int32_t useReviveNum = 0;
    /// Cells cleared.
    int32_t blockNum = 0;
    /// Drops that completed two or more lines.
    int32_t contiblockNum = 0;
    /// Most lines completed by one drop.
    int32_t maxConti = 0;
};

}  // namespace Tavrin
