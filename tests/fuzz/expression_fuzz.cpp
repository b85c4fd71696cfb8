// Fuzz target for binding expressions (and the binding-name scanner that finds them in object names).
// It is not part of the normal build. With clang and libFuzzer, from the repository root:
//
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
//         -DTAVRIN_BUILD_SDL=OFF -DTAVRIN_BUILD_BENCH=OFF -DTAVRIN_BUILD_TESTS=OFF \
//         -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build-fuzz -j 4 --target tavrin_common
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//         tests/fuzz/expression_fuzz.cpp src/orvane/mvvm/*.cpp \
//         build-fuzz/src/libtavrin_common.a build-fuzz/src/libtavrin_engine.a \
//         $(pkg-config --libs fmt sqlite3) -o build-fuzz/expression_fuzz
//   build-fuzz/expression_fuzz -max_len=256 -max_total_time=60
//
// Every input must come back: a parse error or an evaluation error is an answer, a crash or a hang is
// a fault. The seeded random test in tests/orvane/mvvm/ExpressionRandomTest.cpp runs the same checks on a
// few thousand inputs in every test run.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/Expression.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/View.h"
#include "orvane/mvvm/ViewData.h"

using namespace VelloMVVM;

namespace {

struct Bindings {
    std::shared_ptr<MemberTable> table = std::make_shared<MemberTable>();
    std::map<std::string, std::unique_ptr<ViewData>> entries;

    Bindings() {
        table->Method("f", [](int a, const std::string& b) { return b + std::to_string(a); })
            .Defaults({0, std::string()});
        const Value callable = CallablePtr(std::make_shared<Callable>(
            Callable{table->Find("f", MemberKind::Method)->method, table, table.get()}));
        Add("a", 3);
        Add("b", "True");
        Add("list", MakeList({Value(1), Value("two")}));
        Add("map", MakeMap({{"k", Value(1.5f)}}));
        Add("f", callable);
        Add("x1", engine::Color::White());
        Add("_y", Value());
    }
    void Add(const std::string& name, Value v) {
        auto& entry = entries[name] = std::make_unique<ViewData>(name);
        entry->SetValue(std::move(v));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bindings bindings;
    const std::string script(reinterpret_cast<const char*>(data), size);

    Expression e;
    try {
        e.Parser(script);
        for (auto& [name, variable] : e.variables) {
            auto it = bindings.entries.find(name);
            variable->data = it == bindings.entries.end() ? nullptr : it->second.get();
        }
        e.Eval();
    } catch (const ParseError&) {
    } catch (const EvalError&) {
    }

    for (const BindingName& b : FindBindingNames(script)) SplitMemberName(b.attribute);
    View::TextTemplateExpression(script);
    return 0;
}
