#pragma once
// Every parser the game feeds from files, as one table: the libFuzzer programs (TAVRIN_BUILD_FUZZ, with
// clang) and the seeded random-input test that every test run plays (RandomInputsTest.cpp) both call
// these. An input must come back: a refusal is an answer, a crash or a hang is a fault.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct FuzzTarget {
    const char* name;
    void (*run)(std::string_view input);
    /// Sound inputs to start from (assets of the game, or small hand-made ones).
    std::vector<std::string> (*seeds)();
};

/// csv, level_line, saved_record, remote_config, template, expression, script.
const std::vector<FuzzTarget>& Targets();
const FuzzTarget* FindTarget(std::string_view name);

}  // namespace fuzz
