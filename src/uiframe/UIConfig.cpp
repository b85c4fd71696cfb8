/*
 * Loads the table that maps panel class names to templates and looks rows up by name. A malformed
 * document is refused as a whole, while a malformed row is logged and skipped.
 */
#include "uiframe/UIConfig.h"

#include <cstdint>

#include <fmt/format.h>

#include "engine/Log.h"

namespace UIFrame {

const UIInfo* UIConfig::Find(std::string_view className) const {
    // With duplicate class names the earliest row wins.
    for (const auto& row : UIs)
        if (row.ClassName == className) return &row;
    return nullptr;
}

bool UIConfig::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return false;
    auto list = json.find("UIs");
    if (list == json.end() || !list->is_array()) return false;
    // Cleared after the checks above, so a refused document leaves the previous rows in place.
    UIs.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& row = (*list)[i];
        auto bad = [i](std::string_view why) {
            engine::Log::Warning(fmt::format("[UIConfig] row {} is left out: {}", i, why));
        };
        if (!row.is_object()) {
            bad("not an object");
            continue;
        }
        UIInfo info;
        auto name = row.find("ClassName");
        auto tmpl = row.find("template");
        auto order = row.find("order");
        if (name == row.end() || !name->is_string() || name->get<std::string>().empty()) {
            bad("\"ClassName\" must be a class name");
            continue;
        }
        info.ClassName = name->get<std::string>();
        if (tmpl == row.end() || !tmpl->is_string() || tmpl->get<std::string>().empty()) {
            bad("\"template\" must be a template name");
            continue;
        }
        info.templateName = tmpl->get<std::string>();
        // A missing order is accepted and keeps the value UIInfo starts with.
        if (order != row.end()) {
            // The range is tested in 64 bits before narrowing: 3000000000 would not fit an int, so
            // its row is dropped, as is one with 1.5.
            if (!order->is_number_integer() || order->get<int64_t>() < INT32_MIN ||
                order->get<int64_t>() > INT32_MAX) {
                bad("\"order\" must be a whole number");
                continue;
            }
            info.order = static_cast<int>(order->get<int64_t>());
        }
        UIs.push_back(std::move(info));
    }
    return true;
}

}  // namespace UIFrame
