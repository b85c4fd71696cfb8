/*
 * Pins down the script language of the bindings, from parsing through evaluation, without any view
 * or model involved. Most tests hand a script and its variable values to an Evaluator, which
 * parses it, binds the names and returns a Value whose kind and text are compared. Tests about
 * errors or nesting call Parser directly, because nothing needs to be evaluated there. Parse
 * failures surface as ParseError and failures during evaluation as EvalError, while an argument
 * that can't be converted is logged and makes the call yield null.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MvvmTestSupport.h"

namespace mvvm_test {
namespace {

// Derives from WorldTest and not from MvvmTest, so the binding framework isn't started here. The
// world is still needed for the captured log that the call test reads.
class ExpressionTest : public testing_support::WorldTest {};

// Builds a new list per call, with valid indexes 0 to 2, so rows can't affect each other through a
// shared list.
ListPtr ThreeItems() {
    return MakeList({Value("a"), Value("b"), Value("c")});
}

// One script with its expected result. A name left out of values stays unbound and reads as null.
// The kind is checked beside the text because text alone can't tell an Int 5 from a Float 5.
struct EvalCase {
    const char* script;
    std::map<std::string, Value> values;
    ValueKind kind;
    const char* text;
};

// Arithmetic gives a Float even for whole operands, while a plain lookup keeps the stored kind:
// map["a"] is Int 5, but map.a * 2 is Float 10. With +, grouping from the left decides when text
// takes over: 1 + 2 + "x" adds first and gives 3x, "x" + 1 + 2 gives x12.
TEST_F(ExpressionTest, EvaluatesWithPrecedenceBandsAndDynamicTypes) {
    const MapPtr map = MakeMap({{"a", Value(5)}});
    // Some rows hold surprising rules. true is an ordinary unbound name and so null. As a
    // condition, a string counts as true even when it is empty or "False". Parsing stops quietly
    // at a stray = or closing parenthesis, so score = 3 just reads score. flag || other && last is
    // (true || false) && false, hence False, where the usual precedence would give True. A colour
    // with five digits becomes transparent black instead of an error.
    const std::vector<EvalCase> cases = {
        {"1 + 2 * 3", {}, ValueKind::Float, "7"},
        {"(1 + 2) * 3", {}, ValueKind::Float, "9"},
        {"10 - 4 - 3", {}, ValueKind::Float, "3"},
        {"7 % 4", {}, ValueKind::Float, "3"},
        {"-7 % 4", {}, ValueKind::Float, "-3"},
        {"2 * 3 % 4", {}, ValueKind::Float, "2"},
        {"1 / 0", {}, ValueKind::Float, "Infinity"},
        {"1.5 + 1", {}, ValueKind::Float, "2.5"},
        {"\"3\" * 2", {}, ValueKind::Float, "6"},
        {"\"a\" + 1", {}, ValueKind::String, "a1"},
        {"1 + 2 + \"x\"", {}, ValueKind::String, "3x"},
        {"\"x\" + 1 + 2", {}, ValueKind::String, "x12"},
        {"\"n=\" + flag", {{"flag", Value(true)}}, ValueKind::String, "n=True"},
        // && and || share one band with ?: and group left to right.
        {"flag || other && last",
         {{"flag", true}, {"other", false}, {"last", false}},
         ValueKind::Bool,
         "False"},
        {"true", {}, ValueKind::Null, ""},
        {"!flag", {}, ValueKind::Bool, "True"},
        {"!\"TRUE\"", {}, ValueKind::Bool, "False"},
        {"cond ? \"yes\" : \"no\"", {{"cond", 0}}, ValueKind::String, "no"},
        {"cond ? \"yes\" : \"no\"", {{"cond", ""}}, ValueKind::String, "yes"},
        {"cond ? \"yes\" : \"no\"", {{"cond", "False"}}, ValueKind::String, "yes"},
        {"cond ? \"yes\" : \"no\"", {{"cond", false}}, ValueKind::String, "no"},
        {"cond ? \"yes\" : \"no\"", {}, ValueKind::String, "no"},
        {"c ? 1 : 2 + 3", {{"c", 0}}, ValueKind::Float, "5"},
        {"c ? x ? 1 : 2 : 3", {{"c", 1}, {"x", 0}}, ValueKind::Float, "2"},
        {"list[1]", {{"list", ThreeItems()}}, ValueKind::String, "b"},
        {"list[5]", {{"list", ThreeItems()}}, ValueKind::Null, ""},
        {"list[-1]", {{"list", ThreeItems()}}, ValueKind::Null, ""},
        {"list[1.5]", {{"list", ThreeItems()}}, ValueKind::String, "c"},  // halves round to even
        {"list[0.5]", {{"list", ThreeItems()}}, ValueKind::String, "a"},
        {"map[\"k\"]", {{"map", map}}, ValueKind::Null, ""},
        {"map[\"a\"]", {{"map", map}}, ValueKind::Int, "5"},
        {"map.a * 2", {{"map", map}}, ValueKind::Float, "10"},
        {"-map.a", {{"map", map}}, ValueKind::Float, "-5"},
        {"-2 * 3", {}, ValueKind::Float, "-6"},
        {"\"abc\" == 5", {}, ValueKind::Bool, "False"},
        {"\"5\" == 5", {}, ValueKind::Bool, "True"},
        {"5 == \"5\"", {}, ValueKind::Bool, "True"},
        {"3 != 3.0", {}, ValueKind::Bool, "False"},
        {"a == b", {}, ValueKind::Bool, "True"},
        {"flag == 1", {{"flag", true}}, ValueKind::Bool, "True"},
        {"#f00 == #f00", {}, ValueKind::Bool, "True"},
        {"2 >= 2 && 1 < 2", {}, ValueKind::Bool, "True"},
        {"score = 3", {{"score", 7}}, ValueKind::Int, "7"},
        {"a)", {{"a", 1}}, ValueKind::Int, "1"},
        // One-character names and names starting with "_" are ordinary identifiers.
        {"x + y", {{"x", 1}, {"y", 2}}, ValueKind::Float, "3"},
        {"_hidden", {{"_hidden", "h"}}, ValueKind::String, "h"},
        {"#FF0000", {}, ValueKind::Color, "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {"#f008", {}, ValueKind::Color, "RGBA(1.000, 0.000, 0.000, 0.533)"},
        {"#12345", {}, ValueKind::Color, "RGBA(0.000, 0.000, 0.000, 0.000)"},
        {"#00FF0080.g", {}, ValueKind::Float, "1"},
        {"s.Length", {{"s", "four"}}, ValueKind::Int, "4"},
        {"", {}, ValueKind::Null, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new evaluator per row starts without entries, so no value from an earlier row can
        // reach a name that this row leaves unbound.
        Evaluator e;
        const Value v = e.Run(c.script, c.values);
        EXPECT_EQ(v.Kind(), c.kind) << v.TypeName();
        EXPECT_EQ(v.ToText(), c.text);
    }
}

// Checks the shape of the tree, since a result alone can hide wrong grouping. In a || b && c the
// root is the && and the || is its left operand.
TEST_F(ExpressionTest, BandsBuildTheExpectedTree) {
    Evaluator e;
    e.Run("a || b && c");
    ASSERT_TRUE(e.expression.isVaild());
    EXPECT_EQ(e.expression.rootExpression->op, OP::land);
    EXPECT_EQ(e.expression.rootExpression->hss[0]->op, OP::lor);
    // Uses Parser instead of Run because a is unbound, and reading a member of null raises
    // EvalError. Expected nesting is ((-(a.b)) * c): member access binds tightest, then the minus,
    // then the product.
    e.expression.Parser("-a.b * c");
    EXPECT_EQ(e.expression.rootExpression->op, OP::mul);
    EXPECT_EQ(e.expression.rootExpression->hss[0]->op, OP::neg);
    EXPECT_EQ(e.expression.rootExpression->hss[0]->hss[0]->op, OP::member);
    // Every occurrence of a name shares one property node and one variable.
    e.Run("n + n * n");
    ASSERT_EQ(e.expression.variables.size(), 1u);
    EXPECT_EQ(e.expression.variables[0].first, "n");
    // Compares the nodes themselves, not their values. The root adds n to n * n, so its left
    // operand and the left operand of the product must be the same node.
    EXPECT_EQ(e.expression.rootExpression->hss[0], e.expression.rootExpression->hss[1]->hss[0]);
    // An empty script runs without an error and yields null, yet leaves no valid expression
    // behind, even though the same object held a tree a moment before.
    e.Run("");
    EXPECT_FALSE(e.expression.isVaild());
}

struct ErrorCase {
    const char* script;
    const char* message;
};

// The expected messages are compared in full, so any change of wording breaks this test. The
// number in brackets isn't always the column of the offending token: '* 2' reports 3 although the
// * comes first.
TEST_F(ExpressionTest, ParseErrorsCarryTheirMessageAndPosition) {
    const std::vector<ErrorCase> cases = {
        {"(score", "Expected ')' but empty [6]@'(score'"},  {"1 2", "No Operator found [3]@'1 2'"},
        {"* 2", "Invalid symbol '*' found [3]@'* 2'"},      {"1 +", "No token found [3]@'1 +'"},
        {"(1 ]", "Expected ')' but ']' found [4]@'(1 ]'"},  {"f(1", "Expected ',)' but empty [3]@'f(1'"},
        {"f(1,)", "Invalid symbol ')' found [5]@'f(1,)'"},  {"a ? 1", "Expected ':' but empty [5]@'a ? 1'"},
        {"\"abc", "Invalid symbol '\"' found [4]@'\"abc'"}, {"'x'", "Invalid symbol ''' found [2]@''x''"},
        {"a.\"b\" c", "No Operator found [7]@'a.\"b\" c'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Expression e;
        try {
            e.Parser(c.script);
            // Reached only if Parser returns normally. The failure is recorded without ending the
            // test, so the remaining rows still run.
            ADD_FAILURE() << "no parse error";
        } catch (const ParseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // A failed parse must leave nothing half built: neither a usable tree nor variables, even
        // for '(score', where a name was read before the error.
        EXPECT_FALSE(e.isVaild());
        EXPECT_TRUE(e.variables.empty());
    }
}

// Input that nests too deeply must end in a ParseError rather than exhaust the stack.
TEST_F(ExpressionTest, DeepNestingIsRefusedNotOverflowed) {
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    Expression e;
    EXPECT_THROW(e.Parser(deep), ParseError);
    // No brackets are opened here, but + groups to the left, so each further +1 takes the whole
    // sum before it as its left operand. 3000 of them make a tree about 3000 levels deep, which
    // has to be refused as well.
    std::string chain = "1";
    for (int i = 0; i < 3000; ++i) chain += "+1";
    EXPECT_THROW(e.Parser(chain), ParseError);
    // A depth of 100 has to remain usable. Reusing the object also shows that two refused parses
    // don't spoil the next one.
    EXPECT_NO_THROW(e.Parser(std::string(100, '(') + "1" + std::string(100, ')')));
}

// Runs the depth check through other constructs than parentheses, because a construct that escaped
// the count could still overflow the stack.
TEST_F(ExpressionTest, EveryKindOfNestingCountsTowardsTheLimit) {
    struct Case {
        const char* name;
        std::string open, inner, close;
    };
    const Case cases[] = {
        {"indexes", "a[", "0", "]"},
        {"calls", "f(", "1", ")"},
        {"conditions", "a ? ", "1", " : 2"},
        {"unary operators", "-", "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeats open, then writes inner once, then repeats close. For the indexes row a depth of
        // 2 gives a[a[0]], for the conditions row a ? a ? 1 : 2 : 2.
        auto nested = [&c](int depth) {
            std::string text;
            for (int i = 0; i < depth; ++i) text += c.open;
            text += c.inner;
            for (int i = 0; i < depth; ++i) text += c.close;
            return text;
        };
        Expression e;
        EXPECT_THROW(e.Parser(nested(40000)), ParseError);
        EXPECT_NO_THROW(e.Parser(nested(50)));
    }
}

// These scripts are well formed and fail on their values. Operand order matters for ==: 5 == "abc"
// raises, because the text can't be compared as a number, while "abc" == 5 in the table above is
// simply False.
TEST_F(ExpressionTest, EvaluationErrorsAreRaisedAsEvalError) {
    for (const char* script :
         {"-\"abc\"", "missing.x", "!\"maybe\"", "list[\"x\"]", "5 == \"abc\"", "#fff + 1"}) {
        SCOPED_TRACE(script);
        Evaluator e;
        EXPECT_THROW(e.Run(script, {{"list", ThreeItems()}}), EvalError);
    }
}

TEST_F(ExpressionTest, CallsUseParameterTypesAndDefaults) {
    auto table = std::make_shared<MemberTable>();
    // std::nullopt marks a parameter without a default. Calling add with one argument fills b with
    // 10, so add(1) is 11, but a must be given.
    table->Method("add", [](int a, int b) { return a + b; }).Defaults({std::nullopt, 10});
    table->Method("half", [](float f) { return f / 2; });
    table->Method("greet", [](const std::string& who) { return "hi " + who; }).Defaults({std::string("you")});
    // Wraps a registered method as a script value. The name must exist in the table, because the
    // result of Find is dereferenced unchecked.
    auto callable = [&](const char* name) {
        return Value(CallablePtr(std::make_shared<Callable>(
            Callable{table->Find(name, MemberKind::Method)->method, table, table.get()})));
    };
    const std::map<std::string, Value> values = {
        {"add", callable("add")}, {"half", callable("half")}, {"greet", callable("greet")}, {"n", 3}};
    // Arguments are converted to the parameter types: add(2.5, "4") becomes 2 + 4 = 6. Surplus
    // arguments are dropped, and calling an unbound name gives null instead of an error.
    const std::vector<EvalCase> cases = {
        {"add(1, 2)", values, ValueKind::Int, "3"},
        {"add(1)", values, ValueKind::Int, "11"},
        {"add(2.5, \"4\")", values, ValueKind::Int, "6"},  // 2.5 rounds to even
        {"add(1, 2, 3)", values, ValueKind::Int, "3"},
        {"half(n)", values, ValueKind::Float, "1.5"},
        {"greet()", values, ValueKind::String, "hi you"},
        {"greet(n) + \"!\"", values, ValueKind::String, "hi 3!"},
        {"nothing(1)", values, ValueKind::Null, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Evaluator e;
        const Value v = e.Run(c.script, c.values);
        EXPECT_EQ(v.Kind(), c.kind);
        EXPECT_EQ(v.ToText(), c.text);
    }
    // Has to come before the failing call below, which writes to the same log. It proves that the
    // conversions in the table were silent.
    EXPECT_TRUE(log->Lines().empty());

    Evaluator e;
    // An argument that doesn't convert is logged and the call yields null, whereas a missing
    // argument without a default raises EvalError.
    EXPECT_TRUE(e.Run("add(\"abc\", 1)", values).IsNull());
    EXPECT_TRUE(log->Has("Counld not convert abc to Type int"));
    EXPECT_THROW(e.Run("add()", values), EvalError);
}

TEST_F(ExpressionTest, AnArgumentListIsReadAnewEachTime) {
    Evaluator e;
    // The argument list of a call is the only place a sequence arises; reading it twice re-evaluates.
    e.Run("f(n)", {{"n", 1}});
    // Refers into the expression of the evaluator, so e must not parse another script while call
    // is in use.
    const auto& call = e.expression.rootExpression;
    ASSERT_EQ(call->op, OP::call);
    const Value sequence = call->hss[1]->Eval();
    ASSERT_EQ(sequence.Kind(), ValueKind::Sequence);
    EXPECT_EQ(sequence.Elements()[0].ToText(), "1");
    // Changes the entry that n is bound to without running the script again. Run made this entry
    // because n was among its values; looking up f here would give an empty pointer, as it had
    // none.
    e.entries["n"]->SetValue(2);
    EXPECT_EQ(sequence.Elements()[0].ToText(), "2");
}

// Members are reached by their declared names, with a getter working like a field: doubled is 3 *
// 2 = 6. An undeclared member of an object is null, unlike a member of null, which raises.
TEST_F(ExpressionTest, HostObjectsExposeFieldsAndProperties) {
    struct Player : MvvmObject {
        std::string name = "Ada";
        int level = 3;
        void DeclareMembers(MemberTable& m) override {
            m.Field("name", name);
            m.ReadOnlyProperty("doubled", [this] { return level * 2; });
        }
    };
    auto player = std::make_shared<Player>();
    Evaluator e;
    EXPECT_EQ(e.Run("p.name + \" \" + p.doubled", {{"p", ObjectPtr(player)}}).ToText(), "Ada 6");
    EXPECT_TRUE(e.Run("p.missing", {{"p", ObjectPtr(player)}}).IsNull());
}

// Floats print in their short form, 0.1 and not the longer digits of the nearest binary value.
// Very large or small ones switch to an exponent with a sign and at least two digits.
TEST_F(ExpressionTest, NumbersPrintAsPlainDecimals) {
    const std::vector<std::pair<float, const char*>> cases = {{3.0f, "3"},      {0.1f, "0.1"},
                                                              {-2.5f, "-2.5"},  {1000000.0f, "1000000"},
                                                              {1e15f, "1E+15"}, {1e-6f, "1E-06"}};
    for (const auto& [f, text] : cases) EXPECT_EQ(FormatFloat(f), text);
}

}  // namespace
}  // namespace mvvm_test
