#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "orvane/mvvm/Value.h"

namespace VelloMVVM {

class ViewModel;
class ViewData;

/// A bad binding expression. The only error that leaves the expression language; the binding that owns
/// the expression catches it and logs it.
class ParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class TokenType { Identifier = 0, Number = 1, String = 2, Color = 3, symbol = 4 };

struct Token {
    TokenType type = TokenType::symbol;
    /// The token text; a string's content without its quotes.
    std::string name;
};

/// Operators; value / 8 is the precedence band (lower binds tighter).
enum class OP : uint8_t {
    ret = 0,
    array = 1,
    member = 2,
    call = 3,
    neg = 8,
    invert = 9,
    mul = 16,
    div = 17,
    mod = 18,
    add = 24,
    sub = 25,
    gt = 32,
    gte = 33,
    lt = 34,
    lte = 35,
    eq = 36,
    ne = 37,
    land = 40,
    lor = 41,
    ternary = 42,
};

constexpr int Band(OP op) {
    return static_cast<int>(op) / 8;
}

/// A free identifier of an expression, bound by the caller to a view data entry before evaluation.
struct Variable {
    /// The model that resolved it (held weakly).
    engine::Ref<ViewModel> model;
    /// The bound entry, or null. Kept valid by the entry's owner: an entry that goes away clears it.
    ViewData* data = nullptr;
};

class BaseExpression : public std::enable_shared_from_this<BaseExpression> {
  public:
    explicit BaseExpression(OP o) : op(o) {}
    virtual ~BaseExpression() = default;
    BaseExpression(const BaseExpression&) = delete;
    BaseExpression& operator=(const BaseExpression&) = delete;
    virtual Value Eval() const = 0;

    OP op;
    std::vector<std::shared_ptr<BaseExpression>> hss;
};

class ConstExpression : public BaseExpression {
  public:
    explicit ConstExpression(Value v) : BaseExpression(OP::ret), value(std::move(v)) {}
    Value Eval() const override { return value; }
    Value value;
};

class PropertyExpression : public BaseExpression {
  public:
    explicit PropertyExpression(std::string n)
        : BaseExpression(OP::ret), name(std::move(n)), variable(std::make_shared<Variable>()) {}
    /// The bound entry's current value, or nothing when unbound.
    Value Eval() const override;
    std::string name;
    std::shared_ptr<Variable> variable;
};

class OperationExpression : public BaseExpression {
  public:
    explicit OperationExpression(OP o) : BaseExpression(o) {}
    /// May raise EvalError (a text that is no number, member access on nothing, …).
    Value Eval() const override;
};

/// A binding expression: a hand-written tokenizer, a parser that inserts operators by precedence into
/// an operation tree, and an evaluator over dynamic values. See docs/binding.md for the language.
class Expression {
  public:
    /// Nesting of brackets, indexes, calls, conditions and unary operators, and operators in one
    /// expression, beyond which a script is refused: parsing and evaluation are recursive and authored
    /// expressions are a line long.
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxOperators = 1000;

    Expression() = default;
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    /// Parses `script`; an empty script leaves no root. Raises ParseError on bad input, leaving no root.
    void Parser(const std::string& script);
    bool isVaild() const { return rootExpression != nullptr; }
    /// The root's value, or nothing without a root. May raise EvalError.
    Value Eval() const;

    /// The variable of an identifier, or null.
    Variable* FindVariable(const std::string& name) const;

    std::string script;
    size_t position = 0;
    std::optional<Token> lastToken;
    std::optional<Token> nextToken;
    std::shared_ptr<BaseExpression> rootExpression;
    std::map<std::string, std::shared_ptr<PropertyExpression>> propertyExpressions;
    /// Filled at the end of a successful parse, in order of first appearance.
    std::vector<std::pair<std::string, Variable*>> variables;

  private:
    std::optional<Token> GetNextToken();
    std::optional<Token> Consume();
    std::shared_ptr<BaseExpression> ParserExpression(const std::string* end);
    std::shared_ptr<BaseExpression> ParserToken();
    std::shared_ptr<BaseExpression> ParserBracket(const std::string& end);
    std::shared_ptr<BaseExpression> ParserArray(const std::string& end);
    std::shared_ptr<BaseExpression> InsertOp(std::shared_ptr<BaseExpression> root, OP op,
                                             std::vector<std::shared_ptr<BaseExpression>> operands);
    [[noreturn]] void Fail(const std::string& what) const;

    // Counts one level of the parser's recursion for as long as it lives; too deep fails the parse.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(Expression& e);
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
    };

    std::vector<std::string> order_;
    int depth_ = 0;
    int operators_ = 0;
};

}  // namespace VelloMVVM
