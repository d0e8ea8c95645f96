// The file layouts of the catalogue's key, record and extra blocks: explicit little-endian fields
// at fixed offsets, each layout checked to end exactly at its size.
#include <Dottavel/ScreenGenDB.h>

#include "ScreenGenDBFields.h"

#include <cstring>

namespace {

// Key offsets.
constexpr int kKeyIdent = 0, kKeyReserved = 8, kKeyReservedText = 12, kKeyApplication = 76, kKeyPlate = 140,
              kKeyTarget = 204, kKeyPlateInfo = 460, kKeyPlateInfoLink = 716, kKeyDbVersion = 972;
static_assert(kKeyDbVersion + 4 == screengendatakey::kFileSize, "key layout");
static_assert(kKeyReservedText + sizeof screengendatakey::reservedText == kKeyApplication, "key layout");
static_assert(kKeyPlateInfoLink + sizeof screengendatakey::plateInfoLink == kKeyDbVersion, "key layout");

// Record offsets.
constexpr int kRecKeyIdent = 0, kRecIdent = 8, kRecReserved = 16, kRecVersionStamp = 20, kRecParameters = 24,
              kRecScreenCode = 536, kRecShortName = 600, kRecLongName = 664, kRecInfo = 920, kRecBasicDotCode = 1176,
              kRecBasicDotName = 1240;
static_assert(kRecParameters + 8 * screengendatarecord::kNumParameters == kRecScreenCode, "record layout");
static_assert(kRecBasicDotName + sizeof screengendatarecord::basicDotName == screengendatarecord::kFileSize,
              "record layout");
static_assert(kRecInfo + sizeof screengendatarecord::info == kRecBasicDotCode, "record layout");

void putI32(unsigned char* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(u >> (8 * k));
}

void putDouble(unsigned char* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    putU64(p, bits);
}

double getDouble(const unsigned char* p)
{
    const uint64_t bits = getU64(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

template <size_t N>
void putText(unsigned char* p, const char (&text)[N])
{
    std::memcpy(p, text, N);
}

// A text read from a file always ends within its field.
template <size_t N>
void getText(const unsigned char* p, char (&text)[N])
{
    std::memcpy(text, p, N);
    text[N - 1] = '\0';
}

} // namespace

void screengendatakey::Encode(unsigned char* out) const
{
    putU64(out + kKeyIdent, static_cast<uint64_t>(keyIdent));
    putI32(out + kKeyReserved, reserved);
    putText(out + kKeyReservedText, reservedText);
    putText(out + kKeyApplication, application);
    putText(out + kKeyPlate, plate);
    putText(out + kKeyTarget, targetTemplate);
    putText(out + kKeyPlateInfo, plateInfo);
    putText(out + kKeyPlateInfoLink, plateInfoLink);
    putI32(out + kKeyDbVersion, dbVersion);
}

void screengendatakey::Decode(const unsigned char* in)
{
    keyIdent = static_cast<int64_t>(getU64(in + kKeyIdent));
    reserved = getI32(in + kKeyReserved);
    getText(in + kKeyReservedText, reservedText);
    getText(in + kKeyApplication, application);
    getText(in + kKeyPlate, plate);
    getText(in + kKeyTarget, targetTemplate);
    getText(in + kKeyPlateInfo, plateInfo);
    getText(in + kKeyPlateInfoLink, plateInfoLink);
    dbVersion = getI32(in + kKeyDbVersion);
}

void screengendatarecord::Encode(unsigned char* out) const
{
    putU64(out + kRecKeyIdent, static_cast<uint64_t>(keyIdent));
    putU64(out + kRecIdent, static_cast<uint64_t>(recordIdent));
    putI32(out + kRecReserved, reserved);
    putI32(out + kRecVersionStamp, versionStamp);
    for (int i = 0; i < kNumParameters; ++i)
        putDouble(out + kRecParameters + 8 * i, parameters[i]);
    putText(out + kRecScreenCode, screenCode);
    putText(out + kRecShortName, shortName);
    putText(out + kRecLongName, longName);
    putText(out + kRecInfo, info);
    putText(out + kRecBasicDotCode, basicDotCode);
    putText(out + kRecBasicDotName, basicDotName);
}

void screengendatarecord::Decode(const unsigned char* in)
{
    keyIdent = static_cast<int64_t>(getU64(in + kRecKeyIdent));
    recordIdent = static_cast<int64_t>(getU64(in + kRecIdent));
    reserved = getI32(in + kRecReserved);
    versionStamp = getI32(in + kRecVersionStamp);
    for (int i = 0; i < kNumParameters; ++i)
        parameters[i] = getDouble(in + kRecParameters + 8 * i);
    getText(in + kRecScreenCode, screenCode);
    getText(in + kRecShortName, shortName);
    getText(in + kRecLongName, longName);
    getText(in + kRecInfo, info);
    getText(in + kRecBasicDotCode, basicDotCode);
    getText(in + kRecBasicDotName, basicDotName);
}

void screengenextradata::Reset()
{
    std::memset(bytes, 0, sizeof bytes);
    putI32(bytes, static_cast<int32_t>(kMarker));
    std::memset(bytes + 16, 0xFF, 16);
}

bool screengenextradata::Valid() const
{
    return static_cast<uint32_t>(getI32(bytes)) == kMarker;
}
