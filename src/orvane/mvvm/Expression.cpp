/*
 * Turns the text of a binding expression into a tree of operation nodes and computes that tree's
 * value on demand. Parser drives a tokenizer with one token of lookahead and a recursive parser,
 * which places each operator that follows an operand by comparing precedence bands with the tree
 * built so far. Identifiers become nodes holding one Variable per name; after a successful parse
 * the caller binds these to view data, and every later Eval reads the values current at that
 * moment. Bad syntax raises ParseError, while evaluation yields an empty value or raises
 * EvalError.
 */
#include "orvane/mvvm/Expression.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/NameChars.h"
#include "orvane/mvvm/ViewData.h"

namespace VelloMVVM {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Gives nothing for a symbol that is no infix operator, which ParserExpression then tests as the
// possible end of its level.
std::optional<OP> BinaryOperator(const std::string& symbol) {
    static const std::pair<const char*, OP> table[] = {
        {".", OP::member}, {"*", OP::mul}, {"/", OP::div},   {"%", OP::mod},  {"+", OP::add},
        {"-", OP::sub},    {">", OP::gt},  {">=", OP::gte},  {"<", OP::lt},   {"<=", OP::lte},
        {"==", OP::eq},    {"!=", OP::ne}, {"&&", OP::land}, {"||", OP::lor}, {"?", OP::ternary},
    };
    for (const auto& [text, op] : table)
        if (symbol == text) return op;
    return std::nullopt;
}

// The value of an argument list, read anew each time (it holds the list's node, not its values).
class ArraySequence : public ValueSequence {
  public:
    // Shares ownership of the list node, so the sequence stays readable even after the expression
    // has been parsed anew.
    explicit ArraySequence(std::shared_ptr<const BaseExpression> node) : node_(std::move(node)) {}
    // An element that calls a method calls it again on every read.
    std::vector<Value> Read() const override {
        std::vector<Value> values;
        values.reserve(node_->hss.size());
        for (const auto& e : node_->hss) values.push_back(e->Eval());
        return values;
    }

  private:
    std::shared_ptr<const BaseExpression> node_;
};

// The left operand's kind picks the comparison, so the order of operands matters: "1" == 1
// compares texts, while 1 == "1" compares numbers and needs the right side to convert to one.
bool Equal(const Value& a, const Value& b) {
    switch (a.Kind()) {
        case ValueKind::Null:
            return b.IsNull();
        case ValueKind::String:
            return a.AsString() == b.ToText();
        case ValueKind::Bool:
            return a.AsBool() == Truth(b);
        case ValueKind::Int:
        case ValueKind::Float:
            return Number(a) == Number(b);
        default:
            return a.SameObject(b);
    }
}

// The key arrives as a node and is evaluated after the container, in the cases that need it.
// Absent entries, list indexes out of range and unknown names give an empty value; reading from
// null and a list index that is no integer raise EvalError.
Value Member(const Value& a, const BaseExpression& keyNode) {
    switch (a.Kind()) {
        case ValueKind::Map: {
            const Value key = keyNode.Eval();
            if (!key.IsString()) return {};
            const auto& entries = a.AsMap()->entries;
            auto it = entries.find(key.AsString());
            return it == entries.end() ? Value() : it->second;
        }
        case ValueKind::List: {
            const Value key = keyNode.Eval();
            int64_t index = 0;
            if (!TryInteger(key, index))
                throw EvalError(fmt::format("'{}' ({}) is not a list index", key.ToText(), key.TypeName()));
            const auto& items = a.AsList()->items;
            // The sign is tested before the cast, since -1 as an unsigned number would be huge.
            // With three items, indexes 0 to 2 are read, and -1 and 3 both give an empty value.
            return index >= 0 && static_cast<uint64_t>(index) < items.size()
                       ? items[static_cast<size_t>(index)]
                       : Value();
        }
        case ValueKind::Null: {
            const Value key = keyNode.Eval();
            throw EvalError(fmt::format("Can't read member '{}' of nothing", key.ToText()));
        }
        case ValueKind::Object: {
            const std::string name = keyNode.Eval().ToText();
            // The table is held in a local because some objects build a new one on each request; m
            // points into it and must stay valid while the getter runs.
            auto members = a.AsObject()->Members();
            if (!members->Alive()) return {};
            // A readable field wins over a property of the same name. Methods are not looked up
            // here, so the name of a method alone gives an empty value.
            const MemberInfo* m = members->Find(name, MemberKind::Field);
            if (!m || !m->get) m = members->Find(name, MemberKind::Property);
            return m && m->get ? m->get() : Value();
        }
        case ValueKind::Color: {
            const std::string name = keyNode.Eval().ToText();
            const engine::Color c = a.AsColor();
            if (name == "r") return c.r;
            if (name == "g") return c.g;
            if (name == "b") return c.b;
            if (name == "a") return c.a;
            return {};
        }
        case ValueKind::String: {
            const std::string name = keyNode.Eval().ToText();
            // Counts the bytes of the string, so a character that takes two bytes in UTF-8 adds 2.
            return name == "Length" ? Value(static_cast<int64_t>(a.AsString().size())) : Value();
        }
        default:
            return {};
    }
}

// A value that is not callable gives an empty result without evaluating the arguments. A refused
// conversion is logged and also gives an empty result, but a missing argument without a default
// raises EvalError from PrepareArguments.
Value Call(const Value& f, const BaseExpression& argumentNode) {
    if (f.Kind() != ValueKind::Callable) return {};
    const Callable& callable = *f.AsCallable();
    std::vector<Value> given;
    // Reads the argument nodes directly, so each is evaluated once, from left to right, with no
    // sequence in between.
    if (argumentNode.op == OP::array) {
        for (const auto& e : argumentNode.hss) given.push_back(e->Eval());
    } else {
        given = argumentNode.Eval().Elements();
    }
    // Tested after the arguments, because evaluating them can run other methods, and the owner
    // must still be there when invoke runs.
    if (!callable.Alive()) return {};
    std::vector<Value> arguments;
    Value failed;
    const TypeDesc* failedType = nullptr;
    if (!PrepareArguments(*callable.method, given, arguments, &failed, &failedType)) {
        engine::Log::Error(
            fmt::format("Counld not convert {0} to Type {1}", failed.ToText(), failedType->name));
        return {};
    }
    return callable.method->invoke(arguments);
}

}  // namespace

// --- evaluation ---

Value PropertyExpression::Eval() const {
    // An unbound identifier is not an error: it evaluates to an empty value until its variable
    // gets an entry.
    return variable->data ? variable->data->value() : Value();
}

Value OperationExpression::Eval() const {
    switch (op) {
        case OP::ret:
            return hss[0]->Eval();
        case OP::array:
            // Needs this node to be owned by a shared_ptr, as the parser's make_shared calls
            // ensure; the sequence keeps the node and reads it later.
            return SequencePtr(std::make_shared<ArraySequence>(shared_from_this()));
        case OP::member:
            return Member(hss[0]->Eval(), *hss[1]);
        case OP::call:
            return Call(hss[0]->Eval(), *hss[1]);
        case OP::neg:
            return -Number(hss[0]->Eval());
        case OP::invert:
            return !Truth(hss[0]->Eval());
        case OP::mul: {
            // The left value is stored first because C++ does not fix the order in which the
            // operands of * are evaluated, and an operand may call a method. The other arithmetic
            // cases do the same.
            const float a = Number(hss[0]->Eval());
            return a * Number(hss[1]->Eval());
        }
        case OP::div: {
            const float a = Number(hss[0]->Eval());
            // Division is in floating point even for whole numbers, so 7 / 2 gives 3.5, and a zero
            // divisor gives infinity or NaN instead of an error.
            return a / Number(hss[1]->Eval());
        }
        case OP::mod: {
            const float a = Number(hss[0]->Eval());
            // The result takes the sign of the left operand: -7 % 3 gives -1.
            return std::fmod(a, Number(hss[1]->Eval()));
        }
        case OP::add: {
            const Value a = hss[0]->Eval();
            const Value b = hss[1]->Eval();
            // One string operand is enough to join texts. Since + groups from the left, 1 + 2 +
            // "x" adds the numbers before joining, while "x" + 1 + 2 joins twice.
            if (a.IsString() || b.IsString()) return a.ToText() + b.ToText();
            return Number(a) + Number(b);
        }
        case OP::sub: {
            const float a = Number(hss[0]->Eval());
            return a - Number(hss[1]->Eval());
        }
        case OP::gt:
        case OP::gte:
        case OP::lt:
        case OP::lte: {
            const float a = Number(hss[0]->Eval());
            const float b = Number(hss[1]->Eval());
            if (op == OP::gt) return a > b;
            if (op == OP::gte) return a >= b;
            if (op == OP::lt) return a < b;
            return a <= b;
        }
        case OP::eq:
        case OP::ne: {
            const Value a = hss[0]->Eval();
            const bool equal = Equal(a, hss[1]->Eval());
            return op == OP::eq ? equal : !equal;
        }
        case OP::land:
            // The right side is evaluated only if the left side is true, so it can rely on what
            // the left side tested. The result is a bool, not one of the operands.
            return Truth(hss[0]->Eval()) && Truth(hss[1]->Eval());
        case OP::lor:
            return Truth(hss[0]->Eval()) || Truth(hss[1]->Eval());
        case OP::ternary: {
            // The condition has its own rule instead of Truth: null, false and zero choose the
            // second branch, and a value of another kind, such as a string, chooses the first
            // whatever it holds. The branch not chosen is never evaluated.
            const Value c = hss[0]->Eval();
            bool condition = !c.IsNull();
            if (c.Kind() == ValueKind::Bool)
                condition = c.AsBool();
            else if (c.IsNumber())
                condition = Number(c) != 0.0f;
            return condition ? hss[1]->Eval() : hss[2]->Eval();
        }
    }
    return {};
}

Value Expression::Eval() const {
    return rootExpression ? rootExpression->Eval() : Value();
}

// Finds nothing after a failed parse, since the list is filled at the end. The pointer belongs to
// the identifier's node, so look it up again after each call of Parser.
Variable* Expression::FindVariable(const std::string& name) const {
    for (const auto& [n, v] : variables)
        if (n == name) return v;
    return nullptr;
}

// --- tokenizer ---

std::optional<Token> Expression::GetNextToken() {
    // Spaces are the only characters skipped; a tab or a line break comes out as a symbol.
    const std::string& s = script;
    while (position < s.size() && s[position] == ' ') ++position;
    if (position >= s.size()) return std::nullopt;
    const char c = s[position];
    const size_t start = position;
    if (c == '"') {
        // A string runs to the next quote of either kind, which must be a double quote.
        size_t j = start + 1;
        while (j < s.size() && s[j] != '"' && s[j] != '\'') ++j;
        if (j < s.size() && s[j] == '"') {
            position = j + 1;
            return Token{TokenType::String, s.substr(start + 1, j - start - 1)};
        }
    } else if (c == '#') {
        size_t j = start + 1;
        while (j < s.size() && IsHexDigit(s[j])) ++j;
        if (j > start + 1) {
            position = j;
            // The token keeps its "#", which ParserToken cuts off before reading the digits.
            return Token{TokenType::Color, s.substr(start, j - start)};
        }
    } else if (IsDigit(c)) {
        size_t j = start;
        while (j < s.size() && IsDigit(s[j])) ++j;
        // A point belongs to the number only when a digit follows, so "1.5" is one token while
        // "1.x" is the number 1, the symbol "." and a name. Signs are left to the parser.
        if (j + 1 < s.size() && s[j] == '.' && IsDigit(s[j + 1])) {
            ++j;
            while (j < s.size() && IsDigit(s[j])) ++j;
        }
        position = j;
        return Token{TokenType::Number, s.substr(start, j - start)};
    } else if (IsNameStart(c)) {
        // Any length, and a leading "_" too: "x" and "_count" are names like any other.
        size_t j = start + 1;
        while (j < s.size() && IsWordChar(s[j])) ++j;
        position = j;
        return Token{TokenType::Identifier, s.substr(start, j - start)};
    }
    // A symbol; an unterminated string or a bare "#" is its first character as a symbol.
    if (start + 1 < s.size()) {
        // Pairs are tried before single characters, or ">=" would come out as ">" and "=".
        const std::string two = s.substr(start, 2);
        if (two == ">=" || two == "<=" || two == "!=" || two == "==" || two == "&&" || two == "||") {
            position = start + 2;
            return Token{TokenType::symbol, two};
        }
    }
    position = start + 1;
    return Token{TokenType::symbol, std::string(1, c)};
}

// Moves the lookahead token into lastToken and reads one more. The position in error messages
// therefore lies behind the lookahead: for "1 2 3" the missing operator before 2 is reported at 5.
std::optional<Token> Expression::Consume() {
    lastToken = nextToken;
    nextToken = GetNextToken();
    return lastToken;
}

// --- parser ---

void Expression::Fail(const std::string& what) const {
    throw ParseError(what);
}

// Everything from an earlier parse is cleared first, including depth_, which a nesting error
// leaves one too high. An empty script ends here without a root, but one of spaces alone raises
// ParseError.
void Expression::Parser(const std::string& text) {
    script = text;
    position = 0;
    lastToken.reset();
    nextToken.reset();
    rootExpression.reset();
    propertyExpressions.clear();
    variables.clear();
    order_.clear();
    depth_ = 0;
    operators_ = 0;
    if (script.empty()) return;
    nextToken = GetNextToken();
    auto root = ParserExpression(nullptr);
    rootExpression = std::move(root);
    // Goes by order_ because the map would give the names sorted. The raw pointers stay valid as
    // long as propertyExpressions holds the nodes.
    for (const std::string& name : order_)
        variables.emplace_back(name, propertyExpressions[name]->variable.get());
}

// Throwing here means the destructor does not run, so this level's increment stays until Parser
// resets the count. Depth 200 is accepted and 201 refused.
Expression::DepthGuard::DepthGuard(Expression& e) : depth(++e.depth_) {
    if (depth > kMaxDepth)
        e.Fail(fmt::format("Expression nested too deeply [{0}]@'{1}'", e.position, e.script));
}

// Reads an operand, then operators with their operands, until a symbol found in end; null stands
// for the top level, where the script may simply run out. On return at a terminator that symbol is
// in lastToken, which ParserArray relies on.
std::shared_ptr<BaseExpression> Expression::ParserExpression(const std::string* end) {
    auto left = ParserToken();
    while (true) {
        const std::optional<Token> token = Consume();
        if (!token) {
            if (!end) return left;
            Fail(fmt::format("Expected '{0}' but empty [{1}]@'{2}'", *end, position, script));
        }
        if (token->type != TokenType::symbol)
            Fail(fmt::format("No Operator found [{0}]@'{1}'", position, script));
        const std::string& symbol = token->name;
        // An index, a call and a condition parse what they hold one level deeper, as a bracket does.
        const bool nests = symbol == "[" || symbol == "(" || symbol == "?";
        // Built in place because a DepthGuard can be neither copied nor moved; it lasts until this
        // round of the loop ends.
        const std::optional<DepthGuard> guard =
            nests ? std::optional<DepthGuard>(std::in_place, *this) : std::nullopt;
        if (symbol == "[") {
            auto key = ParserBracket("]");
            left = InsertOp(left, OP::member, {key});
        } else if (symbol == "(") {
            auto args = ParserArray(")");
            left = InsertOp(left, OP::call, {args});
        } else if (symbol == "?") {
            auto then = ParserBracket(":");
            // One operand is enough here, since InsertOp moves later, tighter operators into it:
            // "a ? b : c + 1" ends as a ? b : (c + 1).
            auto otherwise = ParserToken();
            left = InsertOp(left, OP::ternary, {then, otherwise});
        } else if (auto op = BinaryOperator(symbol)) {
            auto right = ParserToken();
            left = InsertOp(left, *op, {right});
        } else {
            // The terminator of this level; at the top level the rest of the script is ignored.
            if (!end || end->find(symbol) != std::string::npos) return left;
            Fail(fmt::format("Expected '{0}' but '{1}' found [{2}]@'{3}'", *end, symbol, position, script));
        }
    }
}

std::shared_ptr<BaseExpression> Expression::ParserToken() {
    const DepthGuard guard(*this);

    // Must be saved before Consume overwrites it: it tells a member name after "." from a free
    // identifier. In "a.b", a becomes a variable and b the constant key "b".
    const std::optional<Token> before = lastToken;
    const std::optional<Token> token = Consume();
    if (!token) Fail(fmt::format("No token found [{0}]@'{1}'", position, script));
    switch (token->type) {
        case TokenType::Identifier: {
            if (before && before->type == TokenType::symbol && before->name == ".")
                return std::make_shared<ConstExpression>(Value(token->name));
            // A repeated name reuses its node, so "x + x" has one variable and binding it once
            // serves both places.
            auto& node = propertyExpressions[token->name];
            if (!node) {
                node = std::make_shared<PropertyExpression>(token->name);
                order_.push_back(token->name);
            }
            return node;
        }
        case TokenType::String:
            return std::make_shared<ConstExpression>(Value(token->name));
        case TokenType::Number: {
            float f = 0.0f;
            if (!ParseFloatText(token->name, f)) f = 0.0f;
            return std::make_shared<ConstExpression>(Value(f));
        }
        case TokenType::Color:
            return std::make_shared<ConstExpression>(
                Value(ColorFromHexDigits(std::string_view(token->name).substr(1))));
        case TokenType::symbol:
            break;
    }
    const std::string& symbol = token->name;
    if (symbol == "(") return ParserBracket(")");
    if (symbol == "-" || symbol == "!") {
        // Takes a single operand; what follows is placed by InsertOp. In "-a.b" the member access
        // moves inside the minus, while "-a * b" multiplies the negated a.
        auto operand = ParserToken();
        if (++operators_ > kMaxOperators)
            Fail(fmt::format("Expression has too many operators [{0}]@'{1}'", position, script));
        auto node = std::make_shared<OperationExpression>(symbol == "-" ? OP::neg : OP::invert);
        node->hss.push_back(std::move(operand));
        return node;
    }
    Fail(fmt::format("Invalid symbol '{0}' found [{1}]@'{2}'", symbol, position, script));
}

// The wrapping node has the tightest band, so InsertOp never descends into it: in "(1 + 2) * 3"
// the sum stays whole.
std::shared_ptr<BaseExpression> Expression::ParserBracket(const std::string& end) {
    auto inner = ParserExpression(&end);
    auto node = std::make_shared<OperationExpression>(OP::ret);
    node->hss.push_back(std::move(inner));
    return node;
}

// An empty list is recognised by peeking at nextToken, because ParserExpression insists on an
// operand. For the same reason "f(1,)" fails.
std::shared_ptr<BaseExpression> Expression::ParserArray(const std::string& end) {
    auto node = std::make_shared<OperationExpression>(OP::array);
    if (nextToken && nextToken->type == TokenType::symbol && nextToken->name == end) {
        Consume();
        return node;
    }
    // Either symbol ends an element: in "f(1, 2)" the comma leads to another round and the bracket
    // ends the loop.
    const std::string terminators = "," + end;
    while (true) {
        node->hss.push_back(ParserExpression(&terminators));
        if (lastToken && lastToken->name == end) break;
    }
    return node;
}

std::shared_ptr<BaseExpression> Expression::InsertOp(std::shared_ptr<BaseExpression> root, OP op,
                                                     std::vector<std::shared_ptr<BaseExpression>> operands) {
    // Limits the tree as well as the script: a long chain such as 1 + 1 + 1 deepens the tree by
    // one level per operator without deepening the parser's recursion, yet Eval recurses through
    // all of it.
    if (++operators_ > kMaxOperators)
        Fail(fmt::format("Expression has too many operators [{0}]@'{1}'", position, script));
    BaseExpression* parent = nullptr;
    std::shared_ptr<BaseExpression> current = root;
    // Follows the last operands down past looser operators. For "1 + 2 * 3" it passes the sum and
    // stops at 2, giving 1 + (2 * 3). An equal band stops it, so "5 - 2 - 1" becomes (5 - 2) - 1;
    // "&&", "||" and "?" share a band and group from the left too.
    while (current && Band(op) < Band(current->op)) {
        if (current->hss.empty()) break;
        parent = current.get();
        current = current->hss.back();
    }
    auto node = std::make_shared<OperationExpression>(op);
    node->hss.push_back(std::move(current));
    for (auto& operand : operands) node->hss.push_back(std::move(operand));
    // Without a parent the new node is the root; otherwise it replaces the operand it has just
    // taken in, and the old root stays.
    if (!parent) return node;
    parent->hss.back() = std::move(node);
    return root;
}

}  // namespace VelloMVVM
