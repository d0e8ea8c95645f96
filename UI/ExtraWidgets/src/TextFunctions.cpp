// Natural-order comparison, UTF-8 conversion and key-sequence texts.
#include "Pellix/TextFunctions.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstring>

namespace Tessary {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The end of the run of digits or of non-digits that starts at pos.
std::size_t chunkEnd(const std::string& s, std::size_t pos)
{
    const bool digits = isDigit(static_cast<unsigned char>(s[pos]));
    while (pos < s.size() && isDigit(static_cast<unsigned char>(s[pos])) == digits)
        ++pos;
    return pos;
}

// Plain unsigned byte order; a proper prefix comes first.
int compareBytes(const char* a, std::size_t na, const char* b, std::size_t nb)
{
    const int c = std::memcmp(a, b, na < nb ? na : nb);
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (na == nb)
        return 0;
    return na < nb ? -1 : 1;
}

}  // namespace

int NumericCompare(const std::string& a, const std::string& b)
{
    // Chunks that lie wholly inside the common prefix compare equal: start at the chunk that
    // holds the last common byte, the first one whose end may differ between the two texts.
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t k = 0;
    while (k < common && a[k] == b[k])
        ++k;
    if (k > 0) {
        const bool digits = isDigit(static_cast<unsigned char>(a[k - 1]));
        --k;
        while (k > 0 && isDigit(static_cast<unsigned char>(a[k - 1])) == digits)
            --k;
    }
    std::size_t i = k;
    std::size_t j = k;
    for (;;) {
        if (i >= a.size() || j >= b.size()) {
            if (i >= a.size() && j >= b.size())
                return 0;
            return i >= a.size() ? -1 : 1;
        }
        std::size_t ia = i;
        std::size_t jb = j;
        const std::size_t ea = chunkEnd(a, i);
        const std::size_t eb = chunkEnd(b, j);
        i = ea;
        j = eb;
        if (isDigit(static_cast<unsigned char>(a[ia])) && isDigit(static_cast<unsigned char>(b[jb]))) {
            while (ia < ea && a[ia] == '0')
                ++ia;
            while (jb < eb && b[jb] == '0')
                ++jb;
            if (ea - ia != eb - jb)
                return ea - ia < eb - jb ? -1 : 1;
        }
        const int c = compareBytes(a.data() + ia, ea - ia, b.data() + jb, eb - jb);
        if (c != 0)
            return c;
    }
}

int CaseInsensitiveNumericCompare(const std::string& a, const std::string& b)
{
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    return NumericCompare(lower(a), lower(b));
}

std::string ToStd(const QString& text)
{
    const QByteArray utf8 = text.normalized(QString::NormalizationForm_C).toUtf8();
    return std::string(utf8.constData());  // up to the first zero byte
}

QString FromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QKeySequence ToQKeySequence(const QKeyEvent* event)
{
    QString text;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    if (modifiers & Qt::MetaModifier)
        text += QStringLiteral("Meta+");
    text += QKeySequence(event->key()).toString(QKeySequence::PortableText);
    return QKeySequence(text, QKeySequence::NativeText);
}

QString ToShortcutString(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

}  // namespace Tessary
