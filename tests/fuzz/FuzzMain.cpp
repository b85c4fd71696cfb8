// One libFuzzer program per parser (TAVRIN_FUZZ_TARGET names it); see README ("Fuzzing").
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTargets.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::FuzzTarget* target = [] {
        engine::Log::ClearSinks();  // the log would only slow the search down
        return fuzz::FindTarget(TAVRIN_FUZZ_TARGET);
    }();
    target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
