// Fuzz entry: untrusted bytes through both unscrambling paths (raw bytes and Base64 text).
#include <Lembrac/SimpleCrypt.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    SimpleCrypt crypt(0x0123456789ABCDEFull);
    const QByteArray plain = crypt.decryptToByteArray(bytes);
    if (crypt.lastError() != SimpleCrypt::NoError && !plain.isEmpty())
        std::abort();  // a failure never hands back data
    crypt.decryptToString(QString::fromLatin1(bytes));
    return 0;
}
