#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Tavrin {

class App;

/// The game's state as the automation dump shows it (docs/automation.md), without the log lines.
nlohmann::json BuildStateDump(App& app);

}  // namespace Tavrin
