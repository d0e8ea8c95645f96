// Token strings: appending with the join rule for text runs, and the two flat views.
#include "Pellix/TokenString.h"

namespace Tessary {

TokenString::Block::Block(const QString& inDisplayText) : m_type(Text), m_displayText(inDisplayText) {}

TokenString::Block::Block(const QString& inToken, const QString& inDisplayText)
    : m_type(Token), m_displayText(inDisplayText), m_token(inToken)
{
}

TokenString::Block::Block(const Block&) = default;
TokenString::Block::Block(Block&&) noexcept = default;
TokenString::Block& TokenString::Block::operator=(const Block&) = default;
TokenString::Block& TokenString::Block::operator=(Block&&) noexcept = default;
TokenString::Block::~Block() = default;

bool TokenString::Block::operator==(const Block& inOther) const
{
    if (m_type != inOther.m_type || m_displayText != inOther.m_displayText)
        return false;
    return m_type == Text || m_token == inOther.m_token;
}

void TokenString::Block::AppendDisplayText(const QString& inText) { m_displayText += inText; }

TokenString::Block::Type TokenString::Block::GetType() const { return m_type; }

const QString& TokenString::Block::GetDisplayText() const { return m_displayText; }

const QString& TokenString::Block::GetToken() const { return m_token; }

TokenString::TokenString() = default;
TokenString::TokenString(const TokenString&) = default;
TokenString::TokenString(TokenString&&) noexcept = default;
TokenString& TokenString::operator=(const TokenString&) = default;
TokenString& TokenString::operator=(TokenString&&) noexcept = default;
TokenString::~TokenString() = default;

bool TokenString::IsEmpty() const { return m_blocks.empty(); }

void TokenString::AppendString(const QString& inText)
{
    if (inText.isEmpty())
        return;
    if (m_blocks.empty() || m_blocks.back().GetType() == Block::Token)
        m_blocks.push_back(Block(inText));
    else
        m_blocks.back().AppendDisplayText(inText);
}

void TokenString::AppendToken(const QString& inToken, const QString& inDisplayText)
{
    if (inToken.isEmpty() || inDisplayText.isEmpty())
        return;
    m_blocks.push_back(Block(inToken, inDisplayText));
}

void TokenString::AppendTokenString(const TokenString& inOther)
{
    // A copy first: the other may be this token string.
    const std::vector<Block> blocks = inOther.m_blocks;
    m_blocks.insert(m_blocks.end(), blocks.begin(), blocks.end());
}

TokenString& TokenString::operator+=(const QString& inText)
{
    AppendString(inText);
    return *this;
}

TokenString& TokenString::operator+=(const QPair<QString, QString>& inToken)
{
    AppendToken(inToken.first, inToken.second);
    return *this;
}

TokenString& TokenString::operator+=(const TokenString& inOther)
{
    AppendTokenString(inOther);
    return *this;
}

QString TokenString::GetDisplayText() const
{
    QString text;
    for (const Block& block : m_blocks)
        text += block.GetDisplayText();
    return text;
}

QString TokenString::GetTokenText() const
{
    QString text;
    for (const Block& block : m_blocks)
        text += block.GetType() == Block::Token ? block.GetToken() : block.GetDisplayText();
    return text;
}

bool TokenString::operator==(const TokenString& inOther) const { return m_blocks == inOther.m_blocks; }

bool TokenString::operator!=(const TokenString& inOther) const { return !(*this == inOther); }

std::vector<TokenString::Block> TokenString::GetBlocks() const { return m_blocks; }

}  // namespace Tessary
