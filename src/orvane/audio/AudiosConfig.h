/*
 * Holds the clip names of the game's sounds and the table that ties each one to its JSON key.
 * FromJson hands that table to the generic field reader, so loading has no code of its own per
 * clip. AudioManager::CreatePersistent copies the click and background music names out of the
 * catalogue, while PlayClearSound looks up the clear list at every call.
 */
#pragma once
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// The sound catalogue ("AudiosConfig", assets/config/). A clip is a sound name as the audio output
/// knows it ("btnClick" → assets/audio/btnClick.wav); an empty name is a missing clip.
struct AudiosConfig : ScriptableSingleton<AudiosConfig> {
    // Copied into BGMManager when the audio node is made, so a later change here does not reach a
    // manager that already exists.
    std::string BGM;
    std::string btnClick;
    std::string start;
    std::string shapeSelect;
    std::string shapeDrop;
    /// Rising clear sounds within a combo, in order.
    std::vector<std::string> clears;
    std::string good;
    std::string cool;
    std::string excellent;
    std::string failed;
    std::string revive;
    std::string yeah;
    std::string timing;
    std::string dailyVictory;
    std::string dailyFailed;
    std::string dailyFinish;
    std::string dailyGetTrophy;
    std::string dailyLightDay;
    std::string dailyLightTrophy;
    std::string journeyGetBadge;
    std::string journeyOpenBox;

    // Pairs each JSON key with its member. A new clip needs both a member and an entry here;
    // without the entry FromJson does not fill it. The keys are matched as written, so renaming
    // one means changing the asset too.
    static constexpr auto Fields() {
        using A = AudiosConfig;
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"BGM", &A::BGM},
                          Field{"btnClick", &A::btnClick},
                          Field{"start", &A::start},
                          Field{"shapeSelect", &A::shapeSelect},
                          Field{"shapeDrop", &A::shapeDrop},
                          Field{"clears", &A::clears},
                          Field{"good", &A::good},
                          Field{"cool", &A::cool},
                          Field{"excellent", &A::excellent},
                          Field{"failed", &A::failed},
                          Field{"revive", &A::revive},
                          Field{"yeah", &A::yeah},
                          Field{"timing", &A::timing},
                          Field{"dailyVictory", &A::dailyVictory},
                          Field{"dailyFailed", &A::dailyFailed},
                          Field{"dailyFinish", &A::dailyFinish},
                          Field{"dailyGetTrophy", &A::dailyGetTrophy},
                          Field{"dailyLightDay", &A::dailyLightDay},
                          Field{"dailyLightTrophy", &A::dailyLightTrophy},
                          Field{"journeyGetBadge", &A::journeyGetBadge},
                          Field{"journeyOpenBox", &A::journeyOpenBox}};
    }
    // Answers false only when the root is not an object.
    bool FromJson(const nlohmann::json& json);
};

}  // namespace Tavrin
