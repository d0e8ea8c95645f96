// The grammar Calculator: expression, term, factor and number, with stack actions.
#include "Calculator.h"

// GCC 12 reports use-after-free inside Boost Spirit's own grammar helpers when it inlines their
// destructors at -O3; the pattern is sound (a reference-counted helper list).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

#include <boost/spirit/include/classic_core.hpp>

#include <climits>
#include <cmath>
#include <deque>

namespace Tessary {
namespace {

namespace classic = boost::spirit::classic;

constexpr std::size_t kMaxTextLength = 1024;
constexpr int kMaxNesting = 64;

enum class Op { Add, Subtract, Multiply, Divide };

// The evaluation stack of one parse; failed is set by an operation the type cannot do.
template <typename T>
struct Stack {
    std::deque<T> values;
    bool failed = false;
};

bool apply(double l, double r, Op op, double& result)
{
    switch (op) {
    case Op::Add: result = l + r; break;
    case Op::Subtract: result = l - r; break;
    case Op::Multiply: result = l * r; break;
    case Op::Divide: result = l / r; break;
    }
    return true;
}

bool apply(int l, int r, Op op, int& result)
{
    long long wide = 0;
    switch (op) {
    case Op::Add: wide = static_cast<long long>(l) + r; break;
    case Op::Subtract: wide = static_cast<long long>(l) - r; break;
    case Op::Multiply: wide = static_cast<long long>(l) * r; break;
    case Op::Divide:
        if (r == 0)
            return false;
        wide = static_cast<long long>(l) / r;  // truncates toward zero
        break;
    }
    if (wide < INT_MIN || wide > INT_MAX)
        return false;
    result = static_cast<int>(wide);
    return true;
}

bool negate(double x, double& result)
{
    result = -x;
    return true;
}

bool negate(int x, int& result)
{
    if (x == INT_MIN)
        return false;
    result = -x;
    return true;
}

template <typename T>
struct Push {
    Stack<T>& stack;
    void operator()(T value) const { stack.values.push_back(value); }
};

template <typename T>
struct DoOperation {
    Stack<T>& stack;
    Op op;
    template <typename Iterator>
    void operator()(Iterator, Iterator) const
    {
        if (stack.failed || stack.values.size() < 2) {
            stack.failed = true;
            return;
        }
        const T r = stack.values.back();
        stack.values.pop_back();
        const T l = stack.values.back();
        stack.values.pop_back();
        T result{};
        if (!apply(l, r, op, result))
            stack.failed = true;
        stack.values.push_back(result);
    }
};

template <typename T>
struct DoNegation {
    Stack<T>& stack;
    template <typename Iterator>
    void operator()(Iterator, Iterator) const
    {
        if (stack.failed || stack.values.empty()) {
            stack.failed = true;
            return;
        }
        T result{};
        if (!negate(stack.values.back(), result))
            stack.failed = true;
        stack.values.back() = result;
    }
};

// Both number tokens carry their own sign and use "." in every locale (the parsers of the
// library do not consult the C locale).
using DoubleNumber = classic::real_parser<double, classic::real_parser_policies<double>>;
using IntegerNumber = classic::int_parser<int, 10, 1, -1>;

template <typename T, typename NumberParser>
struct Calculator : public classic::grammar<Calculator<T, NumberParser>> {
    explicit Calculator(Stack<T>& s) : stack(s) {}
    Stack<T>& stack;

    template <typename Scanner>
    struct definition {
        explicit definition(const Calculator& self)
        {
            Stack<T>& s = self.stack;
            const NumberParser number;
            expression = term >> *(('+' >> term)[DoOperation<T>{s, Op::Add}] |
                                   ('-' >> term)[DoOperation<T>{s, Op::Subtract}]);
            term = factor >> *(('*' >> factor)[DoOperation<T>{s, Op::Multiply}] |
                               ('/' >> factor)[DoOperation<T>{s, Op::Divide}]);
            factor = number[Push<T>{s}] | '(' >> expression >> ')' | ('-' >> factor)[DoNegation<T>{s}] |
                     ('+' >> factor);
        }
        classic::rule<Scanner> expression, term, factor;
        const classic::rule<Scanner>& start() const { return expression; }
    };
};

// Parentheses and runs of signs nest the grammar's recursion; deeper texts are refused before
// parsing so that no text can exhaust the stack.
bool withinLimits(const std::string& text)
{
    if (text.size() > kMaxTextLength)
        return false;
    int depth = 0;
    int signs = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == '+' || c == '-')
            ++signs;
        else if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            signs = 0;
        if (depth > kMaxNesting || depth + signs > kMaxNesting)
            return false;
    }
    return true;
}

template <typename T, typename NumberParser>
boost::optional<T> evaluate(const std::string& text)
{
    if (!withinLimits(text))
        return boost::none;
    Stack<T> stack;
    Calculator<T, NumberParser> calculator(stack);
    const classic::parse_info<const char*> info =
        classic::parse(text.c_str(), text.c_str() + text.size(), calculator, classic::space_p);
    if (!info.full || stack.failed || stack.values.empty())
        return boost::none;
    return stack.values.back();
}

}  // namespace

boost::optional<double> EvaluateDouble(const std::string& text)
{
    const boost::optional<double> value = evaluate<double, DoubleNumber>(text);
    if (!value || !std::isfinite(*value))
        return boost::none;
    return value;
}

boost::optional<int> EvaluateInteger(const std::string& text)
{
    return evaluate<int, IntegerNumber>(text);
}

}  // namespace Tessary
