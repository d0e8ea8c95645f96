// The row output loop of sample images and the bitmap kinds' copying, scaling, tiling and
// mirroring of picture rows.
#include "Image.h"

#include "FileMapping.h"
#include "SampleContents_Priv.h"

#include <Dottavel/ErrorHandler.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

CQN_Image::CQN_Image(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : m_errorHandler(handler), m_sample(sample), m_outputResolution(resolution)
{
}

CQN_Image::~CQN_Image() = default;

int CQN_Image::SampleNumber() const
{
    return m_sample != nullptr ? m_sample->GetSortedIndex() : -1;
}

int CQN_Image::OutputImage(int rowLength, CQN_FileMapping* sheet, int jobWidth, int jobHeight, int perforatedSolid)
{
    const char* where = "CQN_Image::OutputImage";
    char text[160];
    if (SetupImgBoundary(jobWidth, jobHeight, false) != 0) {
        std::snprintf(text, sizeof text, "Error in SetupImgBoundary() img %d", SampleNumber());
        return m_errorHandler->AppendError(where, 0, text);
    }
    if (m_bound.IsEmpty())
        return 0;
    if (LoadScreen() != 0) {
        std::snprintf(text, sizeof text, "Error in LoadScreen() of img %d", SampleNumber());
        return m_errorHandler->AppendError(where, 0, text);
    }
    if (LoadImage(perforatedSolid) != 0) {
        std::snprintf(text, sizeof text, "Error in LoadImage() of img %d", SampleNumber());
        return m_errorHandler->AppendError(where, 0, text);
    }
    if (SendOutputToBuffer(rowLength, sheet) != 0) {
        std::snprintf(text, sizeof text, "Error in SendOutputToBuffer(%d) of img %d", rowLength, SampleNumber());
        return m_errorHandler->AppendError(where, 0, text);
    }
    UnloadImage();
    UnloadScreen();
    return 0;
}

int CQN_Image::SetupImgBoundary(int jobWidth, int jobHeight, bool clip)
{
    m_jobWidth = jobWidth;
    m_jobHeight = jobHeight;
    m_bound = CQN_Bound();
    if (m_sample != nullptr) {
        m_fitType = m_sample->GetBoundType();
        m_scaleH = m_sample->GetScaleH();
        m_scaleV = m_sample->GetScaleV();
        const CSampleContents_Priv::Bound& mm = m_sample->GetBound_mm();
        m_bound.Set(mm.left, mm.right, mm.bottom, mm.top, 0);
        m_bound.Normalise();
        m_bound.Scale(m_outputResolution / 25.4, 0);
    }
    bool outOfJob = false;
    if (jobWidth != 0 && jobHeight != 0 && (m_bound.right > jobWidth || m_bound.top > jobHeight)) {
        outOfJob = true;
        if (clip) {
            if (m_bound.right > jobWidth)
                m_bound.SetX(m_bound.left, jobWidth);
            if (m_bound.top > jobHeight)
                m_bound.SetY(m_bound.bottom, jobHeight);
        }
    }
    if (m_bound.Width() < 2 || m_bound.Height() < 2)
        m_bound.Set(0, 0, 0, 0);
    if (outOfJob) {
        if (clip) {
            std::printf("Warning: Image out of job dimensions!\n");
        } else {
            return m_errorHandler->SetError(
                "CQN_Image::SetupImgBoundary", -1,
                "Image %d out of job bounds:\n Image left=%d bottom=%d w=%d h=%d, Job w=%d h=%d", SampleNumber(),
                m_bound.left, m_bound.bottom, m_bound.Width(), m_bound.Height(), jobWidth, jobHeight);
        }
    }
    return 0;
}

int CQN_Image::SetupScaleFactor()
{
    m_scaling = true;
    m_rowsFactor = m_columnsFactor = 1.0;
    if (m_fitType == 1 || m_fitType == 2) {
        m_rowsFactor = m_rows > 0 ? m_bound.HeightD() / m_rows : 0.0;
        m_columnsFactor = m_columns > 0 ? m_bound.WidthD() / m_columns : 0.0;
        if (m_fitType == 2)
            m_rowsFactor = m_columnsFactor = std::min(m_rowsFactor, m_columnsFactor);
    } else {
        if (m_imageResolution > 0.0) {
            m_rowsFactor = m_scaleV * m_outputResolution / m_imageResolution;
            m_columnsFactor = m_scaleH * m_outputResolution / m_imageResolution;
        } else {
            m_rowsFactor = m_scaleV;
            m_columnsFactor = m_scaleH;
        }
    }
    if (std::fabs(m_rowsFactor - 1.0) <= 2.2e-16 && std::fabs(m_columnsFactor - 1.0) <= 2.2e-16)
        m_scaling = false;
    // NaN fails both range tests as well.
    if (!(m_rowsFactor >= 0.001 && m_rowsFactor <= 10000.0))
        return m_errorHandler->SetError("CQN_Image::SetupScaleFactor", -4,
                                        "Invalid number of pixels per row %.3f (bound bot=%d top=%d pix , image rows=%d",
                                        m_rowsFactor, m_bound.bottom, m_bound.top, m_rows);
    if (!(m_columnsFactor >= 0.001 && m_columnsFactor <= 10000.0))
        return m_errorHandler->SetError(
            "CQN_Image::SetupScaleFactor", -5,
            "Invalid number of pixels per col %.3f (bound left=%d right=%d pix , image cols=%d", m_columnsFactor,
            m_bound.left, m_bound.right, m_columns);
    return 0;
}

int CQN_Image::SendOutputToBuffer(int rowLength, CQN_FileMapping* sheet)
{
    const char* where = "CQN_Image::SendOutputToBuffer";
    char text[200];
    int n = m_bound.Height();
    const int offset = m_bound.bottom;
    if (sheet == nullptr)
        return m_errorHandler->SetError(where, -1, "FileMapper not init");
    if (offset + n > m_jobHeight) {
        std::printf("Gantrel: WARNING: Image (offset %d height %d ) passed job height (%d pix)\n", offset, n,
                    m_jobHeight);
        n = m_jobHeight - offset;
        if (n <= 0)
            return 0;
    }
    unsigned char* block = nullptr;
    int blockRows = 0;
    if (sheet->GetOutputMapAt(offset, n, &block, &blockRows) != 0) {
        std::snprintf(text, sizeof text, "Error in GetOutputMapAt(row_offset=%d, nRows=%d) for image %d", offset, n,
                      SampleNumber());
        return m_errorHandler->AppendError(where, 0, text);
    }
    if (block == nullptr)
        return m_errorHandler->SetError(where, -3, "Error ImageOutputBuffer=0: row_offset=%d, nRows=%d", offset, n);
    if (m_errorHandler->GetDebugLevel() > 0) {
        if (m_kind == kTextCaption)
            m_errorHandler->ShowInfo(2, "\tText Caption to page...\n");
        else
            m_errorHandler->ShowInfo(2, "\tImage %d: [%s] to page...\n", SampleNumber(),
                                     m_sample != nullptr ? m_sample->GetImageName() : "");
    }
    int blockStart = 0;
    softscr_row row;
    for (int i = 0; i < n; ++i) {
        if (i == blockStart + blockRows) {
            blockStart = i;
            if (sheet->GetNextBlock(&block, &blockRows) != 0 || block == nullptr) {
                std::snprintf(text, sizeof text, "Error in GetNextBlock() for image %d", SampleNumber());
                sheet->UpdateOutputMapFile();
                return m_errorHandler->AppendError(where, 0, text);
            }
        }
        row.bytes = block + static_cast<size_t>(i - blockStart) * static_cast<size_t>(rowLength);
        int g = m_scaling ? static_cast<int>(i / m_rowsFactor) : i;
        if ((m_tilingFlags & 2) != 0 && m_rows > 0)
            g %= m_rows;
        if (g >= m_rows)
            break;
        bool failed = false;
        if (GetNextImageRow(g) != 0) {
            m_errorHandler->AppendError("CQN_Image::WriteOutputLine", 0, "Error in GetNextImageRow()");
            failed = true;
        } else if (PaintImageRow(row, i) != 0) {
            m_errorHandler->AppendError("CQN_Image::WriteOutputLine", 0, "Error in PaintImageRow()");
            failed = true;
        }
        if (failed) {
            std::snprintf(text, sizeof text, "Error in WriteOutputLine() of img %d", SampleNumber());
            sheet->UpdateOutputMapFile();
            return m_errorHandler->AppendError(where, 0, text);
        }
    }
    sheet->UpdateOutputMapFile();
    return 0;
}

// ---- Bitmap kinds ---------------------------------------------------------------------------------

CQN_BMPImage::CQN_BMPImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : CQN_Image(handler, sample, resolution)
{
}

CQN_BMPImage::~CQN_BMPImage() = default;

int CQN_BMPImage::SetupImgBoundary(int jobWidth, int jobHeight, bool clip)
{
    const char* where = "CQN_BMPImage::SetupImgBoundary";
    if (CQN_Image::SetupImgBoundary(jobWidth, jobHeight, clip) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in CQN_Image::SetupImgBoundary()");
    if (PreparePainting(0) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in PreparePainting()");
    if (m_bound.IsEmpty())
        std::printf("Warning: BMP Image empty!\n");
    m_firstByte = m_bound.left / 8;
    m_lineLength = (m_bound.right + 7) / 8 - m_bound.left / 8;
    if (jobWidth != 0 && jobHeight != 0) {
        const int limit = (jobWidth + 15) / 8 / 2 * 2;
        if (limit < (m_bound.right + 7) / 8)
            m_lineLength = limit - m_firstByte;
        if (m_lineLength < 0) {
            m_lineLength = 0;
            std::printf("Warning: BMP Image out of job dimensions!\n");
        }
    }
    return 0;
}

int CQN_BMPImage::LoadImage(int)
{
    const char* where = "CQN_BMPImage::LoadImageA";
    try {
        if (m_sample == nullptr)
            return 0; // nothing to load: no rows either
        if (CreateBMPData() != 0) {
            m_errorHandler->AppendError(where, 0, "Error in CreateBMPData()");
            throw 1;
        }
        if (SetupScaleFactor() != 0) {
            m_errorHandler->AppendError(where, 0, "Error in SetupScaleFactor()");
            throw 1;
        }
        if (m_tilingFlags != 0)
            m_scaling = false;
        if (!m_scaling && m_tilingFlags == 0)
            m_lineLength = std::min(m_lineLength, StoredRowLength(m_columns));
        try {
            m_lineBuffer.assign(static_cast<size_t>(std::max(m_lineLength, 0)), 0);
        } catch (const std::bad_alloc&) {
            m_errorHandler->SetError(where, -1, "Not enough memory for m_BMPImageLineBuffer");
            throw 1;
        }
        m_bitPhase = m_bound.left % 8;
        m_currentRow = -1;
        return 0;
    } catch (int) {
        UnloadImage();
        return m_errorHandler->GetErrorNr();
    }
}

int CQN_BMPImage::UnloadImage()
{
    std::vector<unsigned char>().swap(m_lineBuffer);
    m_storedRow = nullptr;
    FreeBMPData();
    return 0;
}

int CQN_BMPImage::GetNextImageRow(int g)
{
    if (g < 0 || g >= m_rows || m_picture == nullptr || m_lineBuffer.empty())
        return 0;
    const int mirrorH = m_sample != nullptr ? m_sample->GetMirrorH() : 0;
    const int mirrorV = m_sample != nullptr ? m_sample->GetMirrorV() : 0;
    const int stride = StoredRowLength(m_columns);
    const int stored = mirrorV ? g : m_rows - 1 - g;
    m_storedRow = m_picture + static_cast<size_t>(stored) * static_cast<size_t>(stride);
    m_currentRow = g;
    std::fill(m_lineBuffer.begin(), m_lineBuffer.end(), 0);
    auto storedPixel = [&](int column) {
        const int c = mirrorH ? m_columns - 1 - column : column;
        return (m_storedRow[c >> 3] >> (7 - (c & 7))) & 1;
    };
    const long long capacity = static_cast<long long>(m_lineBuffer.size()) * 8;
    auto put = [&](long long position, int bit) {
        if (bit && position >= 0 && position < capacity)
            m_lineBuffer[static_cast<size_t>(position >> 3)] |= static_cast<unsigned char>(1u << (position & 7));
    };
    const int width = m_bound.Width();
    if ((m_tilingFlags & 1) != 0) {
        for (int c = 0; c < width; ++c)
            put(m_bitPhase + static_cast<long long>(c), storedPixel(c % m_columns));
    } else if (m_scaling) {
        double sum = 0.0;
        long long out = 0;
        for (int k = 0; k < m_columns && out < width; ++k) {
            sum += m_columnsFactor;
            const int bit = storedPixel(k);
            while (out < width && out < static_cast<long long>(sum)) {
                put(m_bitPhase + out, bit);
                ++out;
            }
        }
    } else if (mirrorH) {
        for (int c = 0; c < m_columns && c < capacity; ++c)
            put(c, storedPixel(c));
    } else {
        // Whole bytes with their bit order reversed: the picture starts at column 8 * (left / 8).
        for (size_t i = 0; i < m_lineBuffer.size() && i < static_cast<size_t>(stride); ++i) {
            unsigned v = m_storedRow[i], r = 0;
            for (int b = 0; b < 8; ++b)
                r |= ((v >> b) & 1u) << (7 - b);
            m_lineBuffer[i] = static_cast<unsigned char>(r);
        }
    }
    return 0;
}

int CQN_BMPImage::PaintImageRow(softscr_row& row, int)
{
    if (m_lineLength <= 0 || m_lineBuffer.empty())
        return 0;
    unsigned char* out = row.bytes + m_firstByte;
    std::memcpy(out, m_lineBuffer.data(), static_cast<size_t>(m_lineLength - 1));
    out[m_lineLength - 1] |= m_lineBuffer[static_cast<size_t>(m_lineLength - 1)];
    return 0;
}
