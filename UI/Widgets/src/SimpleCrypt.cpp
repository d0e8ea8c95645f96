// The scrambled format: version 3, a flags byte, then the chained body of a random byte, the
// integrity data (none, a big-endian CRC-16 or a SHA-1 digest) and the payload (maybe qCompress'd).
#include "Lembrac/SimpleCrypt.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtDebug>

#include <utility>

namespace {

constexpr char kVersion = 3;
constexpr char kCompressedFlag = 0x01;
constexpr char kChecksumFlag = 0x02;
constexpr char kHashFlag = 0x04;
constexpr int kHashSize = 20;
// The largest uncompressed size a scrambled payload may claim; larger claims are treated as damage
// so that untrusted input cannot make us allocate gigabytes.
constexpr quint32 kMaxUncompressedSize = 64u * 1024u * 1024u;

SimpleCrypt::RandomByteSource& randomByteSource()
{
    static SimpleCrypt::RandomByteSource source;
    return source;
}

std::uint8_t nextRandomByte()
{
    const SimpleCrypt::RandomByteSource& source = randomByteSource();
    return source ? source() : static_cast<std::uint8_t>(QRandomGenerator::global()->generate() & 0xffu);
}

QByteArray checksumBytes(const QByteArray& data)
{
    const quint16 sum = qChecksum(data.constData(), static_cast<uint>(data.size()));
    QByteArray bytes(2, '\0');
    bytes[0] = static_cast<char>(sum >> 8);
    bytes[1] = static_cast<char>(sum & 0xff);
    return bytes;
}

quint32 claimedLength(const QByteArray& payload)
{
    const auto* b = reinterpret_cast<const unsigned char*>(payload.constData());
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

}  // namespace

void SimpleCrypt::setRandomByteSource(RandomByteSource source) { randomByteSource() = std::move(source); }

SimpleCrypt::SimpleCrypt() = default;

SimpleCrypt::SimpleCrypt(std::uint64_t key) { setKey(key); }

SimpleCrypt::SimpleCrypt(SimpleCrypt&& other) noexcept
    : m_key(other.m_key), m_keyParts(std::move(other.m_keyParts)), m_compressionMode(other.m_compressionMode),
      m_protectionMode(other.m_protectionMode), m_lastError(other.m_lastError)
{
    other.m_keyParts.clear();
}

SimpleCrypt& SimpleCrypt::operator=(SimpleCrypt&& other) noexcept
{
    if (this != &other) {
        m_key = other.m_key;
        m_keyParts = std::move(other.m_keyParts);
        other.m_keyParts.clear();
        m_compressionMode = other.m_compressionMode;
        m_protectionMode = other.m_protectionMode;
        m_lastError = other.m_lastError;
    }
    return *this;
}

SimpleCrypt::~SimpleCrypt() = default;

void SimpleCrypt::setKey(std::uint64_t key)
{
    m_key = key;
    m_keyParts.resize(8);
    for (int i = 0; i < 8; ++i)
        m_keyParts[i] = static_cast<char>((key >> (8 * i)) & 0xffu);
}

QByteArray SimpleCrypt::encryptToByteArray(QByteArray plain)
{
    if (!hasKey()) {
        qWarning() << "No key set.";
        m_lastError = NoKeyError;
        return QByteArray();
    }
    char flags = 0;
    if (m_compressionMode == CompressAlways) {
        plain = qCompress(plain, 9);
        flags |= kCompressedFlag;
    } else if (m_compressionMode == CompressIfSmaller) {
        QByteArray compressed = qCompress(plain, 9);
        if (compressed.size() < plain.size()) {
            plain = std::move(compressed);
            flags |= kCompressedFlag;
        }
    }
    QByteArray integrity;
    if (m_protectionMode == ChecksumProtection) {
        flags |= kChecksumFlag;
        integrity = checksumBytes(plain);
    } else if (m_protectionMode == HashProtection) {
        flags |= kHashFlag;
        integrity = QCryptographicHash::hash(plain, QCryptographicHash::Sha1);
    }
    QByteArray body;
    body.reserve(1 + integrity.size() + plain.size());
    body.append(static_cast<char>(nextRandomByte()));
    body.append(integrity);
    body.append(plain);

    char previous = 0;
    char* p = body.data();
    const char* key = m_keyParts.constData();
    for (int i = 0, n = body.size(); i < n; ++i) {
        p[i] = static_cast<char>(p[i] ^ key[i % 8] ^ previous);
        previous = p[i];
    }
    QByteArray result;
    result.reserve(2 + body.size());
    result.append(kVersion);
    result.append(flags);
    result.append(body);
    m_lastError = NoError;
    return result;
}

QByteArray SimpleCrypt::encryptToByteArray(const QString& plain) { return encryptToByteArray(plain.toUtf8()); }

QString SimpleCrypt::encryptToString(QByteArray plain)
{
    return QString::fromLatin1(encryptToByteArray(std::move(plain)).toBase64());
}

QString SimpleCrypt::encryptToString(const QString& plain) { return encryptToString(plain.toUtf8()); }

QByteArray SimpleCrypt::decryptToByteArray(QByteArray scrambled)
{
    if (!hasKey()) {
        qWarning() << "No key set.";
        m_lastError = NoKeyError;
        return QByteArray();
    }
    if (scrambled.isEmpty() || scrambled.at(0) != kVersion) {
        qWarning() << "Invalid version or not a cyphertext.";
        m_lastError = VersionError;
        return QByteArray();
    }
    const char flags = scrambled.size() > 1 ? scrambled.at(1) : 0;
    QByteArray body = scrambled.size() > 2 ? scrambled.mid(2) : QByteArray();
    char previous = 0;
    char* p = body.data();
    const char* key = m_keyParts.constData();
    for (int i = 0, n = body.size(); i < n; ++i) {
        const char c = p[i];
        p[i] = static_cast<char>(c ^ key[i % 8] ^ previous);
        previous = c;
    }
    QByteArray rest = body.isEmpty() ? QByteArray() : body.mid(1);

    const auto integrityFailure = [this] {
        m_lastError = IntegrityError;
        return QByteArray();
    };
    if (flags & kChecksumFlag) {
        if (rest.size() < 2)
            return integrityFailure();
        const QByteArray stored = rest.left(2);
        rest.remove(0, 2);
        if (stored != checksumBytes(rest))
            return integrityFailure();
    } else if (flags & kHashFlag) {
        if (rest.size() < kHashSize)
            return integrityFailure();
        const QByteArray stored = rest.left(kHashSize);
        rest.remove(0, kHashSize);
        if (stored != QCryptographicHash::hash(rest, QCryptographicHash::Sha1))
            return integrityFailure();
    }
    if (flags & kCompressedFlag) {
        // Qt's form: a 4-byte big-endian length, then a zlib stream. A missing, oversized or
        // undecodable payload is damage, not an empty text.
        if (rest.size() < 4)
            return integrityFailure();
        const quint32 expected = claimedLength(rest);
        if (expected > kMaxUncompressedSize)
            return integrityFailure();
        QByteArray inflated = qUncompress(rest);
        if (inflated.size() != static_cast<int>(expected))
            return integrityFailure();
        rest = std::move(inflated);
    }
    m_lastError = NoError;
    return rest;
}

QByteArray SimpleCrypt::decryptToByteArray(const QString& scrambled)
{
    return decryptToByteArray(QByteArray::fromBase64(scrambled.toLatin1()));
}

QString SimpleCrypt::decryptToString(QByteArray scrambled)
{
    return QString::fromUtf8(decryptToByteArray(std::move(scrambled)));
}

QString SimpleCrypt::decryptToString(const QString& scrambled)
{
    return QString::fromUtf8(decryptToByteArray(scrambled));
}
