/*
 * Stores and reloads the rating record as a whole under one key, falling back to default values.
 */
#include "game/rate/RateData.h"

#include "orvane/localdata/SavedData.h"

namespace Tavrin {

// The return type is deduced, so code that uses it has to come after this definition.
auto RateData::Fields() {
    using Orvane::Toolkits::Field;
    return std::tuple{Field{"Rated", &RateData::Rated}, Field{"checkCount", &RateData::checkCount},
                      Field{"feedbacked", &RateData::feedbacked},
                      Field{"lastCheckPlayCount", &RateData::lastCheckPlayCount}};
}

void RateData::Save() const {
    Orvane::Toolkits::SavedData::Save(*this, kSaveKey);
}

RateData RateData::Load() {
    return Orvane::Toolkits::SavedData::Load<RateData>(kSaveKey).value_or(RateData{});
}

}  // namespace Tavrin
