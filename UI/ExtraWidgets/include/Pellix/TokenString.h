// A text made of plain runs and tokens, each token a program string with a label for the user.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPair>
#include <QString>

#include <vector>

namespace Tessary {

class TokenField;

class PELLIX_EXPORT TokenString {
public:
    class PELLIX_EXPORT Block {
    public:
        enum Type { Text = 0, Token = 1 };

        Block(const Block&);
        Block(Block&&) noexcept;
        Block& operator=(const Block&);
        Block& operator=(Block&&) noexcept;
        ~Block();
        bool operator==(const Block& inOther) const;

    private:
        friend class TokenString;
        friend class TokenField;

        explicit Block(const QString& inDisplayText);
        Block(const QString& inToken, const QString& inDisplayText);
        void AppendDisplayText(const QString& inText);
        Type GetType() const;
        const QString& GetDisplayText() const;
        const QString& GetToken() const;

        Type m_type;
        QString m_displayText;
        QString m_token;
    };

    TokenString();
    TokenString(const TokenString&);
    TokenString(TokenString&&) noexcept;
    TokenString& operator=(const TokenString&);
    TokenString& operator=(TokenString&&) noexcept;
    ~TokenString();

    bool IsEmpty() const;
    // Joins onto a text block at the end; an empty text changes nothing.
    void AppendString(const QString& inText);
    // Nothing when the token or the display text is empty.
    void AppendToken(const QString& inToken, const QString& inDisplayText);
    // Appends the other's blocks as they are, without joining neighbouring text blocks.
    void AppendTokenString(const TokenString& inOther);
    TokenString& operator+=(const QString& inText);
    // First the token, second its display text.
    TokenString& operator+=(const QPair<QString, QString>& inToken);
    TokenString& operator+=(const TokenString& inOther);

    QString GetDisplayText() const;
    QString GetTokenText() const;
    bool operator==(const TokenString& inOther) const;
    bool operator!=(const TokenString& inOther) const;

private:
    friend class TokenField;
    std::vector<Block> GetBlocks() const;

    std::vector<Block> m_blocks;
};

}  // namespace Tessary
