// Every fuzz target of FuzzTargets.h, played in every test run on its seeds and on a few hundred
// damaged copies of them (fixed random source, so a failure replays): cut short, bytes flipped or
// repeated, nesting opened and never closed.
#include <gtest/gtest.h>

#include <random>

#include "FuzzTargets.h"
#include "engine/Log.h"

namespace {

std::string Damaged(const std::string& seed, std::mt19937& random) {
    std::string text = seed.empty() ? std::string("{") : seed;
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    switch (pick(6)) {
        case 0:
            text.resize(pick(text.size() + 1));
            break;
        case 1:
            for (int i = 0; i < 8; ++i) text[pick(text.size())] = static_cast<char>(pick(256));
            break;
        case 2: {
            const size_t at = pick(text.size());
            text.insert(at, text.substr(at, pick(64) + 1));
            break;
        }
        case 3:
            text.insert(pick(text.size()), std::string(5000, "[{(\"'"[pick(5)]));
            break;
        case 4:
            text.insert(pick(text.size()), "\xff\xfe\xc3\x28");
            break;
        default:
            text.insert(pick(text.size()), std::to_string(static_cast<uint64_t>(random()) << 32));
            break;
    }
    return text;
}

TEST(RandomInputs, EveryParserTakesDamagedInputs) {
    engine::Log::ClearSinks();
    std::mt19937 random(20261226);
    for (const fuzz::FuzzTarget& target : fuzz::Targets()) {
        SCOPED_TRACE(target.name);
        const std::vector<std::string> seeds = target.seeds();
        ASSERT_FALSE(seeds.empty());
        for (const std::string& seed : seeds) target.run(seed);
        for (int i = 0; i < 200; ++i) target.run(Damaged(seeds[size_t(i) % seeds.size()], random));
    }
}

}  // namespace
