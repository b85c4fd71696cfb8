#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Ease.h"

namespace UIFrame {

/// Reads an ease curve by name ("OutQuad"); an unknown name is logged and leaves `out` as it was.
bool ReadEaseField(const nlohmann::json& fields, std::string_view key, engine::Ease& out);

}  // namespace UIFrame
