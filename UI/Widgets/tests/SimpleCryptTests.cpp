// The scrambled format checked byte by byte, with the chain undone here independently.
#include <Lembrac/SimpleCrypt.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint64_t kKey = 0x0123456789ABCDEFull;

struct FixedRandomByte : ::testing::Test {
    FixedRandomByte() { SimpleCrypt::setRandomByteSource([] { return std::uint8_t(0x5A); }); }
    ~FixedRandomByte() override { SimpleCrypt::setRandomByteSource(nullptr); }
};

std::uint8_t keyByte(int i) { return static_cast<std::uint8_t>(kKey >> (8 * (i % 8))); }

// The body after version and flags, with the XOR chain undone.
QByteArray unchain(const QByteArray& scrambled)
{
    QByteArray body = scrambled.mid(2);
    std::uint8_t previous = 0;
    for (int i = 0; i < body.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(body[i]);
        body[i] = static_cast<char>(c ^ keyByte(i) ^ previous);
        previous = c;
    }
    return body;
}

QByteArray chain(char flags, QByteArray body)
{
    std::uint8_t previous = 0;
    for (int i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(static_cast<std::uint8_t>(body[i]) ^ keyByte(i) ^ previous);
        previous = static_cast<std::uint8_t>(body[i]);
    }
    return QByteArray(1, 3) + QByteArray(1, flags) + body;
}

}  // namespace

TEST_F(FixedRandomByte, ShortTextKeepsDefaultLayout)
{
    SimpleCrypt crypt(kKey);
    const QByteArray scrambled = crypt.encryptToByteArray(QString("abc"));
    ASSERT_EQ(scrambled.size(), 8);
    EXPECT_EQ(scrambled[0], 3);
    EXPECT_EQ(scrambled[1], 0x02);
    const QByteArray body = unchain(scrambled);
    EXPECT_EQ(static_cast<std::uint8_t>(body[0]), 0x5A);
    EXPECT_EQ(body.mid(3), "abc");
    EXPECT_EQ(crypt.encryptToString(QString("abc")).size(), 12);
    EXPECT_EQ(crypt.decryptToString(crypt.encryptToString(QString("abc"))), "abc");
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::NoError);
}

TEST_F(FixedRandomByte, ChecksumIsCrc16OfIso3309)
{
    SimpleCrypt crypt(kKey);
    crypt.setCompressionMode(SimpleCrypt::CompressNever);
    const QByteArray body = unchain(crypt.encryptToByteArray(QByteArray("123456789")));
    EXPECT_EQ(static_cast<std::uint8_t>(body[1]), 0x90);
    EXPECT_EQ(static_cast<std::uint8_t>(body[2]), 0x6E);
}

TEST_F(FixedRandomByte, HashIsSha1)
{
    SimpleCrypt crypt(kKey);
    crypt.setCompressionMode(SimpleCrypt::CompressNever);
    crypt.setIntegrityProtectionMode(SimpleCrypt::HashProtection);
    const QByteArray scrambled = crypt.encryptToByteArray(QByteArray("abc"));
    EXPECT_EQ(scrambled[1], 0x04);
    EXPECT_EQ(unchain(scrambled).mid(1, 20).toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(FixedRandomByte, AlwaysCompressedPayloadInflatesWithZlib)
{
    SimpleCrypt crypt(kKey);
    crypt.setCompressionMode(SimpleCrypt::CompressAlways);
    crypt.setIntegrityProtectionMode(SimpleCrypt::HashProtection);
    const QByteArray plain = QByteArray("prepress ").repeated(40);
    const QByteArray scrambled = crypt.encryptToByteArray(plain);
    EXPECT_EQ(scrambled[1], 0x05);
    const QByteArray payload = unchain(scrambled).mid(21);
    ASSERT_GT(payload.size(), 4);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("payload"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(payload.mid(4));
    file.close();
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import sys,zlib;sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1],'rb').read()))",
                             file.fileName()});
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(python.readAllStandardOutput(), plain);
    EXPECT_EQ(crypt.decryptToByteArray(scrambled), plain);
}

TEST(SimpleCrypt, RepeatedScramblingDiffersButRoundTrips)
{
    SimpleCrypt crypt(kKey);
    const QString text = QString::fromUtf8("Farbe \xc3\xa9 \xf0\x9f\x8e\xa8");
    QString a = crypt.encryptToString(text), b = a;
    for (int i = 0; i < 8 && a == b; ++i)
        b = crypt.encryptToString(text);
    EXPECT_NE(a, b);
    EXPECT_EQ(crypt.decryptToString(a), text);
    EXPECT_EQ(crypt.decryptToString(b), text);
}

TEST(SimpleCrypt, ErrorsAreReported)
{
    SimpleCrypt none;
    EXPECT_FALSE(none.hasKey());
    EXPECT_TRUE(none.encryptToByteArray(QByteArray("x")).isEmpty());
    EXPECT_EQ(none.lastError(), SimpleCrypt::NoKeyError);
    none.setKey(0);
    EXPECT_TRUE(none.hasKey());

    SimpleCrypt crypt(kKey);
    QByteArray scrambled = crypt.encryptToByteArray(QByteArray("some text"));
    scrambled[0] = 4;
    EXPECT_TRUE(crypt.decryptToByteArray(scrambled).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::VersionError);
    EXPECT_TRUE(crypt.decryptToByteArray(QByteArray()).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::VersionError);

    SimpleCrypt other(kKey + 1);
    int integrityErrors = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(other.decryptToByteArray(crypt.encryptToByteArray(QByteArray("some text"))).isEmpty() ||
                    other.lastError() == SimpleCrypt::NoError);
        integrityErrors += other.lastError() == SimpleCrypt::IntegrityError;
    }
    EXPECT_GE(integrityErrors, 18);

    EXPECT_TRUE(crypt.decryptToByteArray(QByteArray(1, 3)).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::NoError);

    SimpleCrypt moved(std::move(crypt));
    EXPECT_TRUE(moved.hasKey());
    EXPECT_FALSE(crypt.hasKey());  // NOLINT: a moved-from object keeps no key bytes
}

TEST(SimpleCrypt, DamagedPayloadsAreIntegrityErrors)
{
    SimpleCrypt crypt(kKey);
    const QByteArray hugeClaim = chain(0x01, QByteArray("\x11\xff\xff\xff\xff\x78\x9c\x03\x00", 9));
    EXPECT_TRUE(crypt.decryptToByteArray(hugeClaim).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::IntegrityError);
    const QByteArray notZlib = chain(0x01, QByteArray("\x11\x00\x00\x00\x05garbage", 12));
    EXPECT_TRUE(crypt.decryptToByteArray(notZlib).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::IntegrityError);
    EXPECT_TRUE(crypt.decryptToByteArray(chain(0x02, QByteArray("\x11\x01", 2))).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::IntegrityError);
    EXPECT_TRUE(crypt.decryptToByteArray(chain(0x04, QByteArray(10, 'a'))).isEmpty());
    EXPECT_EQ(crypt.lastError(), SimpleCrypt::IntegrityError);
}
