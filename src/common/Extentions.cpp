/*
 * Delayed actions tied to an owner's life, and a strict integer parser that falls back to a
 * default instead of throwing.
 */
#include "common/Extentions.h"

#include <cctype>
#include <cstdint>

#include "engine/World.h"

namespace Tavrin {

engine::TimerHandle Extentions::DelayDoAction(engine::Node& owner, double delayTime,
                                              std::function<void()> action) {
    // An owner outside a world has no timers to wait on, so the action is dropped and the handle
    // is empty.
    engine::World* world = owner.GetWorld();
    if (!action || !world) return {};
    return world->Timers().After(owner, delayTime, std::move(action));
}

engine::TimerHandle Extentions::DelayDoAction(engine::Component& owner, double delayTime,
                                              std::function<void()> action) {
    engine::World* world = owner.GetWorld();
    if (!action || !world) return {};
    return world->Timers().After(owner, delayTime, std::move(action));
}

int Extentions::TryParseInt(std::string_view text, int defaultResult) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text as well as a lone sign.
    if (text.empty()) return defaultResult;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return defaultResult;
        value = value * 10 + (c - '0');
        // Checked at each digit so that a long number can't overflow the 64-bit value. The bound
        // is one above INT32_MAX to let "-2147483648" through; a positive 2147483648 also passes
        // here but is turned down by the range check below.
        if (value > int64_t(INT32_MAX) + 1) return defaultResult;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return defaultResult;
    return static_cast<int>(value);
}

}  // namespace Tavrin
