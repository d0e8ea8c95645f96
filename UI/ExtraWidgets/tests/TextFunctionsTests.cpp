// Natural-order comparison, UTF-8 conversion against Python's NFC, and key sequences.
#include "QStringPrinter.h"

#include <Pellix/TextFunctions.h>

#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace Tessary;

TEST(TextFunctionsLocale, NumericCompareTable)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"file9", "file10", -1}, {"file10", "file9", 1}, {"a007", "a7", 0},  {"", "", 0},
        {"", "x", -1},           {"x", "", 1},           {"abc1", "abc", 1}, {"1abc", "abc", -1},
        {"10", "9a", 1},         {"a 1", "a1", 1},      {"A", "a", -1},     {"x00", "x0", 0},
        {"x0", "x", 1},          {"v1.10", "v1.9", 1},   {"12345678901234567890", "9", 1},
        {"\xC3\xA9" "2", "\xC3\xA9" "10", -1},           {"z", "\xC3\xA9", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericCompare(c.a, c.b), c.expected) << c.a << " | " << c.b;
        EXPECT_EQ(NumericCompare(c.b, c.a), -c.expected) << c.b << " | " << c.a;
    }
}

namespace {

// The chunk-by-chunk order written out plainly: split both texts into runs of digits and of
// other bytes, then compare run by run.
std::vector<std::string> chunks(const std::string& s)
{
    std::vector<std::string> out;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        if (out.empty() || ((out.back()[0] >= '0' && out.back()[0] <= '9') != digit))
            out.emplace_back();
        out.back() += c;
    }
    return out;
}

int referenceCompare(const std::string& a, const std::string& b)
{
    const std::vector<std::string> x = chunks(a);
    const std::vector<std::string> y = chunks(b);
    for (std::size_t n = 0;; ++n) {
        if (n == x.size() || n == y.size())
            return x.size() == y.size() ? 0 : (n == x.size() ? -1 : 1);
        std::string p = x[n];
        std::string q = y[n];
        if (p[0] >= '0' && p[0] <= '9' && q[0] >= '0' && q[0] <= '9') {
            p.erase(0, p.find_first_not_of('0') == std::string::npos ? p.size() : p.find_first_not_of('0'));
            q.erase(0, q.find_first_not_of('0') == std::string::npos ? q.size() : q.find_first_not_of('0'));
            if (p.size() != q.size())
                return p.size() < q.size() ? -1 : 1;
        }
        if (p != q)
            return p < q ? -1 : 1;  // std::string compares bytes as unsigned char
    }
}

}  // namespace

TEST(TextFunctions, NumericCompareAgreesWithChunkByChunkOrderOnRandomTexts)
{
    std::mt19937 random(7);
    const std::string alphabet = "0019aA. -\xC3";
    std::uniform_int_distribution<std::size_t> length(0, 8);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    auto text = [&] {
        std::string s(length(random), ' ');
        for (char& c : s)
            c = alphabet[letter(random)];
        return s;
    };
    for (int n = 0; n < 20000; ++n) {
        std::string a = text();
        std::string b = (n % 3 == 0) ? a.substr(0, a.size() / 2) + text() : text();
        ASSERT_EQ(NumericCompare(a, b), referenceCompare(a, b)) << a << " | " << b;
    }
}

TEST(TextFunctionsLocale, CaseInsensitiveCompareLowersAsciiOnly)
{
    std::setlocale(LC_ALL, "");  // the result must not depend on the locale
    EXPECT_EQ(CaseInsensitiveNumericCompare("File10", "file9"), 1);
    EXPECT_EQ(CaseInsensitiveNumericCompare("ABC", "abc"), 0);
    EXPECT_EQ(CaseInsensitiveNumericCompare("B", "a"), 1);
    EXPECT_EQ(CaseInsensitiveNumericCompare("_", "a"), -1);
    // Bytes of multi-byte characters stay as they are: É and é differ.
    EXPECT_NE(CaseInsensitiveNumericCompare("\xC3\x89", "\xC3\xA9"), 0);
    std::setlocale(LC_ALL, "C");
}

TEST(TextFunctions, ToStdIsPythonsNfc)
{
    const std::vector<QString> texts = {
        QString::fromUtf8("e\xCC\x81"),             // e + combining acute
        QString::fromUtf8("A\xCC\x8A" "ngstr\xC3\xB6m"),
        QString(QChar(0x212B)),                      // ANGSTROM SIGN
        QString::fromUtf8("\xE1\x84\x80\xE1\x85\xA1"),  // Hangul jamo
        QString::fromUtf8("o\xCC\x88\xCC\x84"),
        QString::fromUtf8("plain ascii"),
        QString::fromUtf8("\xF0\x9F\x98\x80 emoji"),
    };
    std::string args;
    for (const QString& t : texts)
        args += " " + QByteArray(t.toUtf8().toHex()).toStdString();
    const std::string command =
        "/usr/bin/python3 -c \"import sys, unicodedata; [print(unicodedata.normalize('NFC', bytes.fromhex(a).decode())"
        ".encode().hex()) for a in sys.argv[1:]]\"" + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 256> line{};
    for (const QString& t : texts) {
        ASSERT_TRUE(std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()));
        const QByteArray expected = QByteArray::fromHex(QByteArray(line.data()).trimmed());
        EXPECT_EQ(ToStd(t), expected.toStdString()) << t.toStdString();
    }
    EXPECT_EQ(ToStd(QString::fromUtf8("e\xCC\x81")), "\xC3\xA9");
}

TEST(TextFunctions, ToStdCutsAtZeroAndFromStdKeepsEveryByte)
{
    QString withZero = "ab";
    withZero.append(QChar(0));
    withZero.append("cd");
    EXPECT_EQ(ToStd(withZero), "ab");
    const std::string bytes("x\0y", 3);
    EXPECT_EQ(FromStd(bytes).size(), 3);
    EXPECT_EQ(FromStd("Gr\xC3\xB6\xC3\x9F" "e"), QString::fromUtf8("Gr\xC3\xB6\xC3\x9F" "e"));
    EXPECT_EQ(FromStd(ToStd(QString::fromUtf8("\xE2\x89\xA0"))), QString(QChar(0x2260)));
}

namespace {

// Remembers the key sequence of the last key press it received.
class KeyCatcher : public QWidget {
public:
    QKeySequence sequence;

protected:
    void keyPressEvent(QKeyEvent* event) override { sequence = ToQKeySequence(event); }
};

}  // namespace

TEST(TextFunctions, KeyPressesBecomeKeySequences)
{
    KeyCatcher catcher;
    catcher.show();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* portable;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "Shift+Ctrl+S"},
        {Qt::Key_A, Qt::NoModifier, "A"},
        {Qt::Key_F5, Qt::AltModifier, "Alt+F5"},
        {Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, "Ctrl+Alt+Meta+Del"},
    };
    for (const auto& c : cases) {
        QTest::keyClick(&catcher, c.key, c.modifiers);
        EXPECT_EQ(catcher.sequence, QKeySequence(c.portable, QKeySequence::PortableText)) << c.portable;
        EXPECT_EQ(ToShortcutString(catcher.sequence), catcher.sequence.toString(QKeySequence::NativeText));
    }
    QTest::keyClick(&catcher, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(catcher.sequence.count(), 1);
    EXPECT_EQ(catcher.sequence[0], int(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
}
