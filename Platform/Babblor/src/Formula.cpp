// Formulas of quantities: + - * / and parentheses over numbers with or without units.
#include "Babblor/QuantityText.h"
#include "NumberScan.h"
#include "UnitTable.h"

#include <cmath>

namespace Babblor {
namespace {

// An intermediate value: a plain number until a unit is attached.
struct Value {
    double number = 0.0;
    bool plain = true;
    Unit unit;
};

class FormulaReader {
public:
    FormulaReader(const std::string& text, const Unit& defaultUnit) : m_text(text), m_default(defaultUnit) {}

    bool read(Value& result)
    {
        if (!expression(result))
            return false;
        skipBlanks(m_text, m_pos);
        return m_pos == m_text.size();
    }

private:
    bool peek(char c)
    {
        skipBlanks(m_text, m_pos);
        return m_pos < m_text.size() && m_text[m_pos] == c;
    }

    // A plain operand of + or - counts in the default unit.
    Unit unitFor(const Value& v) const { return v.plain ? m_default : v.unit; }

    bool add(Value& left, const Value& right, double sign)
    {
        if (left.plain && right.plain) {
            left.number += sign * right.number;
            return true;
        }
        const Unit lu = unitFor(left);
        const Unit ru = unitFor(right);
        if (lu.GetDimension() != ru.GetDimension())
            return false;
        left.number += sign * right.number * ru.GetFactor() / lu.GetFactor();
        left.plain = false;
        left.unit = lu;
        return true;
    }

    bool expression(Value& result)
    {
        if (!term(result))
            return false;
        while (peek('+') || peek('-')) {
            const double sign = m_text[m_pos++] == '+' ? 1.0 : -1.0;
            Value right;
            if (!term(right) || !add(result, right, sign))
                return false;
        }
        return true;
    }

    bool term(Value& result)
    {
        if (!factor(result))
            return false;
        while (peek('*') || peek('/')) {
            const bool multiply = m_text[m_pos++] == '*';
            Value right;
            if (!factor(right))
                return false;
            if (multiply) {
                if (!result.plain && !right.plain)
                    return false;
                if (result.plain) {
                    result.plain = right.plain;
                    result.unit = right.unit;
                }
                result.number *= right.number;
            } else {
                if (!right.plain || right.number == 0.0)
                    return false;
                result.number /= right.number;
            }
        }
        return true;
    }

    bool factor(Value& result)
    {
        if (++m_depth > kMaxNesting)
            return false;
        const bool ok = factorBody(result);
        --m_depth;
        return ok;
    }

    bool factorBody(Value& result)
    {
        skipBlanks(m_text, m_pos);
        if (m_pos >= m_text.size())
            return false;
        const char c = m_text[m_pos];
        if (c == '+' || c == '-') {
            ++m_pos;
            if (!factor(result))
                return false;
            if (c == '-')
                result.number = -result.number;
            return true;
        }
        if (c == '(') {
            ++m_pos;
            if (!expression(result) || !peek(')'))
                return false;
            ++m_pos;
            return true;
        }
        if (!scanNumber(m_text, m_pos, result.number))
            return false;
        result.plain = true;
        std::size_t afterNumber = m_pos;
        skipBlanks(m_text, afterNumber);
        int index = -1;
        const std::size_t length = matchUnit(m_text, afterNumber, index);
        if (length > 0) {
            const std::size_t next = afterNumber + length;
            const bool letterFollows = next < m_text.size() &&
                                       ((m_text[next] >= 'a' && m_text[next] <= 'z') ||
                                        (m_text[next] >= 'A' && m_text[next] <= 'Z'));
            if (letterFollows)
                return false;
            result.plain = false;
            result.unit = Unit::All()[static_cast<std::size_t>(index)];
            m_pos = next;
        }
        return true;
    }

    const std::string& m_text;
    const Unit m_default;
    std::size_t m_pos = 0;
    int m_depth = 0;
};

}  // namespace

boost::optional<Quantity> GetQuantityFromFormula(const std::string& text, const Unit& defaultUnit)
{
    if (text.size() > kMaxTextLength)
        return boost::none;
    Value value;
    FormulaReader reader(text, defaultUnit);
    if (!reader.read(value) || !std::isfinite(value.number))
        return boost::none;
    return Quantity(value.number, value.plain ? defaultUnit : value.unit);
}

}  // namespace Babblor
