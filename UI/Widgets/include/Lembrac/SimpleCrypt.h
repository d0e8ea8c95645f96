// Scrambles texts and bytes with a 64-bit key: a key-dependent XOR chain, optionally over a
// compressed payload and with a checksum or SHA-1 hash so that a wrong key or damaged input is
// detected. This is obfuscation, not encryption: never use it to protect secrets.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class LEMBRAC_EXPORT SimpleCrypt {
public:
    enum CompressionMode { CompressIfSmaller = 0, CompressAlways = 1, CompressNever = 2 };
    enum IntegrityProtectionMode { NoProtection = 0, ChecksumProtection = 1, HashProtection = 2 };
    enum Error { NoError = 0, NoKeyError = 1, VersionError = 2, IntegrityError = 3 };

    // The source of the leading random byte of every scrambled body; a null function restores the
    // default (Qt's global random generator). Tests set a fixed byte.
    using RandomByteSource = std::function<std::uint8_t()>;
    static void setRandomByteSource(RandomByteSource source);

    SimpleCrypt();
    explicit SimpleCrypt(std::uint64_t key);
    SimpleCrypt(const SimpleCrypt&) = default;
    SimpleCrypt& operator=(const SimpleCrypt&) = default;
    SimpleCrypt(SimpleCrypt&& other) noexcept;
    SimpleCrypt& operator=(SimpleCrypt&& other) noexcept;
    ~SimpleCrypt();

    void setKey(std::uint64_t key);
    bool hasKey() const { return !m_keyParts.isEmpty(); }
    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    CompressionMode compressionMode() const { return m_compressionMode; }
    void setIntegrityProtectionMode(IntegrityProtectionMode mode) { m_protectionMode = mode; }
    IntegrityProtectionMode integrityProtectionMode() const { return m_protectionMode; }
    Error lastError() const { return m_lastError; }

    QByteArray encryptToByteArray(QByteArray plain);
    QByteArray encryptToByteArray(const QString& plain);
    QString encryptToString(QByteArray plain);
    QString encryptToString(const QString& plain);
    // Untrusted input: a damaged, truncated or oversized payload gives IntegrityError and an empty
    // result, never success.
    QByteArray decryptToByteArray(QByteArray scrambled);
    QByteArray decryptToByteArray(const QString& scrambled);
    QString decryptToString(QByteArray scrambled);
    QString decryptToString(const QString& scrambled);

private:
    std::uint64_t m_key = 0;
    QByteArray m_keyParts;
    CompressionMode m_compressionMode = CompressIfSmaller;
    IntegrityProtectionMode m_protectionMode = ChecksumProtection;
    Error m_lastError = NoError;
};
