/*
 * Looks an ease curve up by the name in a field; `out` is written only after both the read and the
 * lookup have succeeded.
 */
#include "uiframe/UIFieldReaders.h"

#include <string>

#include "engine/ComponentRegistry.h"

namespace UIFrame {

bool ReadEaseField(const nlohmann::json& fields, std::string_view key, engine::Ease& out) {
    std::string name;
    if (!engine::ReadField(fields, key, name)) return false;
    auto ease = engine::EaseFromName(name);
    if (!ease) {
        engine::LogFieldError(key, "must name an ease curve (\"OutQuad\", \"OutBack\", ...)");
        return false;
    }
    out = *ease;
    return true;
}

}  // namespace UIFrame
