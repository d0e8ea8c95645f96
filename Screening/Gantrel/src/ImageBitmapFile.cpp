// CQN_BMPFileImage: a 1-bit BMP file as the picture of a bitmap sample.
#include "Image.h"

#include "SampleContents_Priv.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>

#include <memory>
#include <new>

CQN_BMPFileImage::CQN_BMPFileImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : CQN_BMPImage(handler, sample, resolution)
{
    m_kind = kBitmapFile;
    m_tilingFlags = 3;
}

CQN_BMPFileImage::~CQN_BMPFileImage()
{
    FreeBMPData();
}

int CQN_BMPFileImage::CreateBMPData()
{
    const char* where = "CQN_BMPFileImage::CreateBMPData";
    Gantrel::BmpHeader header;
    if (Gantrel::GetBMPFileHeader(*m_errorHandler, m_sample->GetImagePath(), header) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in GetBMPFileHeader()");
    if (header.bitCount != 1)
        return m_errorHandler->SetError(where, -1, "Invalid mumber of bits per pixel: %d", header.bitCount);
    m_columns = header.width;
    m_rows = header.height;
    std::uint32_t size = header.sizeImage;
    if (size == 0 && m_columns > 0 && m_rows > 0) {
        const long long computed = static_cast<long long>(m_rows) * StoredRowLength(m_columns);
        size = computed > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(computed);
        header.sizeImage = size;
    }
    if (LoadBMPFile(header, size) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in LoadBMPFile()");
    return 0;
}

int CQN_BMPFileImage::LoadBMPFile(const Gantrel::BmpHeader& header, std::uint32_t size)
{
    const std::string& path = m_sample->GetImagePath();
    auto fail = [&](const char* text) {
        FreeBMPData();
        return m_errorHandler->SetError("CQN_BMPFileImage::LoadBMPFile", -1, "Error reading file %s: %s", path.c_str(),
                                        text);
    };
    std::unique_ptr<fdbtyp, void (*)(fdbtyp*)> fd(fdbset(0, "stream"), fdbfree);
    if (!fd || fopenr(fd.get(), path.c_str(), ".bmp", 0) != 0)
        return fail("Cannot read Bitmap file data");
    const long fileSize = fgeteof(fd.get());
    // Every row the picture is read by must lie inside the data, and the data inside the file.
    const long long needed = static_cast<long long>(m_rows) * StoredRowLength(m_columns);
    if (m_columns <= 0 || m_rows <= 0 || fileSize < 0 || size < needed ||
        static_cast<long long>(header.dataOffset) + size > fileSize)
        return fail("Corrupted Bitmap file");
    try {
        m_pictureData.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return fail("Not enough memory to load Bitmap file");
    }
    if (fputp(fd.get(), static_cast<long>(header.dataOffset)) < 0)
        return fail("Corrupted Bitmap file");
    const long n = fgetm(fd.get(), m_pictureData.data(), static_cast<long>(size));
    if (n < 0)
        return fail("Cannot read Bitmap file data");
    if (n != static_cast<long>(size))
        return fail("Bitmap file data not complete");
    // A stored 0 (the first palette colour) is ink.
    for (unsigned char& b : m_pictureData)
        b = static_cast<unsigned char>(~b);
    m_picture = m_pictureData.data();
    return 0;
}

int CQN_BMPFileImage::FreeBMPData()
{
    std::vector<unsigned char>().swap(m_pictureData);
    m_picture = nullptr;
    return 0;
}
