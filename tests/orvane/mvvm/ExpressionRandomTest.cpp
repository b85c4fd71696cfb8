#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MvvmTestSupport.h"

namespace mvvm_test {
namespace {

// The same inputs as the fuzz target's (tests/fuzz/expression_fuzz.cpp), drawn from a fixed seed so
// that every run checks the same few thousand scripts: parsing and evaluating never crash, and the only
// errors that come out are parse and evaluation errors.
std::string RandomScript(std::mt19937& rng) {
    static const std::vector<std::string> pieces = {
        "a",  "b",   "list", "map",   "f",    "x1",   "_y",       "1",
        "0",  "2.5", "10",   "\"s\"", "\"\"", "#fff", "#12",      "+",
        "-",  "*",   "/",    "%",     "==",   "!=",   "<",        "<=",
        ">",  ">=",  "&&",   "||",    "!",    "?",    ":",        "(",
        ")",  "[",   "]",    ".",     ",",    " ",    "=",        "'",
        "\"", "#",   "@",    "{",     "}",    "\t",   "\xc3\xa9", "9999999999999999999999"};
    std::uniform_int_distribution<size_t> length(0, 24);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s;
    const size_t n = length(rng);
    for (size_t i = 0; i < n; ++i) {
        if (byte(rng) < 8)
            s += static_cast<char>(byte(rng));
        else
            s += pieces[pick(rng)];
    }
    return s;
}

class ExpressionRandomTest : public testing_support::WorldTest {};

TEST_F(ExpressionRandomTest, RandomScriptsNeverCrash) {
    auto table = std::make_shared<MemberTable>();
    table->Method("f", [](int a, const std::string& b) { return b + std::to_string(a); })
        .Defaults({0, std::string()});
    const Value callable = CallablePtr(std::make_shared<Callable>(
        Callable{table->Find("f", MemberKind::Method)->method, table, table.get()}));
    const std::map<std::string, Value> values = {{"a", 3},
                                                 {"b", "True"},
                                                 {"list", MakeList({Value(1), Value("two")})},
                                                 {"map", MakeMap({{"k", Value(1.5f)}})},
                                                 {"f", callable},
                                                 {"x1", engine::Color::White()},
                                                 {"_y", Value()}};

    std::mt19937 rng(20240611);
    int parsed = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string script = RandomScript(rng);
        Evaluator e;
        try {
            e.Run(script, values);
            ++parsed;
        } catch (const ParseError&) {
        } catch (const EvalError&) {
            ++parsed;
        }
    }
    // Enough of them get through the parser to exercise the evaluator.
    EXPECT_GT(parsed, 200);
}

}  // namespace
}  // namespace mvvm_test
