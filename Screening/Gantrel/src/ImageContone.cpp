// CQN_CTImage: a contone file read record by record and screened by the soft-screening kernel.
#include "Image.h"

#include "SampleContents_Priv.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>
#include <Lupatrin/Lupatrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

CQN_CTImage::CQN_CTImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : CQN_Image(handler, sample, resolution)
{
    m_kind = kContone;
}

CQN_CTImage::~CQN_CTImage()
{
    UnloadImage();
    UnloadScreen();
}

void CQN_CTImage::UseScreen(std::unique_ptr<CQN_CreateSCRDES> maker, screen_descr* descr)
{
    UnloadScreen();
    m_maker = std::move(maker);
    m_screen = descr;
    if (m_maker)
        m_maker->Screener().SetBitsPerPixel(1);
}

int CQN_CTImage::LoadScreen()
{
    if (m_sample == nullptr || m_bound.IsEmpty() || m_screen != nullptr)
        return 0;
    m_errorHandler->ShowInfo(2, "creating perforated screen for CT image %d...\n", SampleNumber());
    m_maker.reset(new (std::nothrow) CQN_CreateSCRDES(m_errorHandler));
    const CScrselBasicParams* basic = m_sample->GetBasicParams();
    const int hShift = basic->horizontalRegistration > 0 ? m_bound.left : 0;
    const int vShift = basic->verticalRegistration > 0 ? m_bound.bottom : 0;
    if (!m_maker ||
        m_maker->GenerateAndExpandScreen(m_outputResolution, hShift, vShift, m_sample, &m_screen) != 0) {
        UnloadScreen();
        char text[96];
        std::snprintf(text, sizeof text, "Error in GenerateAndExpandScreen() of img %d", SampleNumber());
        return m_errorHandler->AppendError("CQN_CTImage::LoadScreen", 0, text);
    }
    m_maker->Screener().SetBitsPerPixel(1);
    return 0;
}

int CQN_CTImage::UnloadScreen()
{
    m_layer.reset();
    m_solidLayer.reset();
    if (m_maker && m_screen != nullptr)
        m_maker->CleanupNewScreen(m_screen);
    m_screen = nullptr;
    m_maker.reset();
    return 0;
}

int CQN_CTImage::GetCTFileHeader()
{
    const char* where = "CQN_CTImage::GetCTFileHeader";
    if (m_file != nullptr)
        return 0;
    UnloadImage();
    m_file = fdbset(0, "stream");
    if (m_file == nullptr)
        return m_errorHandler->SetError(where, -1, "Error in fdbset()");
    const std::string& path = m_sample->GetImagePath();
    unsigned char bytes[Gantrel::CtHeader::kSize];
    if (fopenr(m_file, path.c_str(), ".ct", 0) != 0 || fgetm(m_file, bytes, Gantrel::CtHeader::kSize) != Gantrel::CtHeader::kSize) {
        UnloadImage();
        return m_errorHandler->SetError(where, -1, "Error reading file %s", path.c_str());
    }
    Gantrel::CtHeader h;
    if (!Gantrel::DecodeCtHeader(bytes, h) || h.channels < 1) {
        UnloadImage();
        return m_errorHandler->SetError(where, -1, "Invalid CT file format %s (level = %d)", path.c_str(), h.level);
    }
    // The records the header announces must lie inside the file.
    const long size = fgeteof(m_file);
    // rows * (record rows * columns) within the bytes after the offset, without overflow.
    const long long record = static_cast<long long>(h.rowsPerRecord) * std::max(h.columns, 0);
    if (h.rows > 0 && h.columns > 0 &&
        (h.firstRowOffset < 0 || size < 0 || h.firstRowOffset > size ||
         record > (size - h.firstRowOffset) / h.rows)) {
        UnloadImage();
        return m_errorHandler->SetError(where, -1,
                                        "Invalid CT file %s: %d rows of %d records of %d columns from offset %d "
                                        "exceed the file size %ld",
                                        path.c_str(), h.rows, h.rowsPerRecord, h.columns, h.firstRowOffset, size);
    }
    m_header = h;
    m_headerRead = true;
    m_rows = h.rows;
    m_columns = h.columns;
    m_imageResolution = h.resolution;
    m_firstChannelRow = 0;
    m_solidRow = h.solidRow;
    return 0;
}

int CQN_CTImage::SetupCTData(int perforatedSolid)
{
    const char* where = "CQN_CTImage::SetupCTData";
    try {
        if (m_reader == nullptr) {
            if (GetCTFileHeader() != 0 || m_file == nullptr) {
                m_errorHandler->AppendError(where, 0, "Error in GetCTFileHeader()");
                throw 1;
            }
            if (m_rows < 1 || m_columns < 1) {
                m_errorHandler->SetError(where, -1, "Invalid number of CT rows(=%d)/cols(=%d)", m_rows, m_columns);
                throw 1;
            }
            m_reader = ct_finit(m_file, m_columns);
            if (m_reader == nullptr) {
                m_errorHandler->SetError(where, -1, "Could not init ct %s, version=%d", m_sample->GetImagePath().c_str(),
                                         m_header.version);
                throw 1;
            }
            try {
                m_lineBuffer.assign(static_cast<size_t>(m_columns), 0);
                m_solidLineBuffer.clear();
            } catch (const std::bad_alloc&) {
                m_errorHandler->SetError(where, -1, "Not enough memory for m_CTImageLineBuffer");
                throw 1;
            }
            if (const char* env = std::getenv("MERROWIN_PERFOSOLID_CT"))
                perforatedSolid = std::atoi(env);
            if (perforatedSolid > 0 && m_solidRow >= 0) {
                try {
                    m_solidLineBuffer.assign(static_cast<size_t>(m_columns), 0);
                } catch (const std::bad_alloc&) {
                    m_errorHandler->SetError(where, -1, "Not enough memory for m_CTImageLineBuffer_solid");
                    throw 1;
                }
            }
        }
        if (fputp(m_file, m_header.firstRowOffset) < 0) {
            m_errorHandler->SetError(where, -1, "Error reading file %s", m_sample->GetImagePath().c_str());
            throw 1;
        }
        m_currentRow = -1;
        return 0;
    } catch (int) {
        UnloadImage();
        return m_errorHandler->GetErrorNr();
    }
}

int CQN_CTImage::LoadImage(int perforatedSolid)
{
    const char* where = "CQN_CTImage::LoadImageA";
    if (m_sample == nullptr)
        return 0;
    if (m_bound.IsEmpty()) {
        m_paintWidth = 0;
        return 0;
    }
    if (SetupCTData(perforatedSolid) != 0) {
        UnloadImage();
        return m_errorHandler->AppendError(where, 0, "Error in SetupCTData()");
    }
    if (SetupScaleFactor() != 0) {
        UnloadImage();
        return m_errorHandler->AppendError(where, 0, "Error in SetupScaleFactor()");
    }
    m_layer.reset(new (std::nothrow) softscr_layer);
    if (!m_layer) {
        UnloadImage();
        m_errorHandler->SetError(where, -1, "Not enough memory to alloc layer");
        return m_errorHandler->GetErrorNr();
    }
    m_layer->data = m_lineBuffer.data();
    m_layer->xStart = m_bound.left;
    m_layer->firstIndex = 0;
    m_layer->sourceCount = m_layer->sourceLength = m_columns;
    const double output = m_scaling ? std::floor(m_columns * m_columnsFactor) : m_columns;
    m_layer->outputLength = output > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(output);
    m_paintWidth = std::min(m_bound.Width(), m_layer->outputLength);
    if (!m_solidLineBuffer.empty()) {
        m_solidLayer.reset(new (std::nothrow) softscr_layer(*m_layer));
        if (!m_solidLayer) {
            UnloadImage();
            m_errorHandler->SetError(where, -1, "Not enough memory to alloc layer");
            return m_errorHandler->GetErrorNr();
        }
        m_solidLayer->data = m_solidLineBuffer.data();
    }
    return 0;
}

int CQN_CTImage::UnloadImage()
{
    std::vector<unsigned char>().swap(m_lineBuffer);
    std::vector<unsigned char>().swap(m_solidLineBuffer);
    m_layer.reset();
    m_solidLayer.reset();
    ct_free(m_reader);
    m_reader = nullptr;
    if (m_file != nullptr)
        fdbfree(m_file);
    m_file = nullptr;
    return 0;
}

int CQN_CTImage::GetNextImageRow(int g)
{
    const char* where = "CQN_CTImage::GetNextImageRow";
    if (g >= m_rows || g == m_currentRow || m_reader == nullptr)
        return 0;
    if (g < m_currentRow) {
        if (fputp(m_file, m_header.firstRowOffset) < 0)
            return m_errorHandler->SetError(where, -34, "error reading input CT file");
        m_currentRow = -1;
    }
    const int perRecord = m_header.rowsPerRecord;
    for (long long skip = static_cast<long long>(g - m_currentRow - 1) * perRecord; skip > 0; --skip)
        if (ct_fskiprow(m_reader) != 0)
            return m_errorHandler->SetError(where, -34, "error reading input CT file");
    for (int r = 0; r < m_firstChannelRow; ++r)
        if (ct_fskiprow(m_reader) != 0)
            return m_errorHandler->SetError(where, -34, "error reading input CT file");
    if (ct_fgetrow(m_reader, m_lineBuffer.data()) != 0)
        return m_errorHandler->SetError(where, -34, "error reading input CT file");
    int next = m_firstChannelRow + 1;
    if (!m_solidLineBuffer.empty()) {
        for (; next < m_solidRow; ++next)
            if (ct_fskiprow(m_reader) != 0)
                return m_errorHandler->SetError(where, -35, "error reading input CT file (solid)");
        if (ct_fgetrow(m_reader, m_solidLineBuffer.data()) != 0)
            return m_errorHandler->SetError(where, -35, "error reading input CT file (solid)");
        next = m_solidRow + 1;
    }
    for (; next < perRecord; ++next)
        if (ct_fskiprow(m_reader) != 0)
            return m_errorHandler->SetError(where, -34, "error reading input CT file");
    m_currentRow = g;
    return 0;
}

int CQN_CTImage::PaintImageRow(softscr_row& row, int i)
{
    const char* where = "CQN_CTImage::PaintImageRow";
    if (!m_layer || m_paintWidth <= 0)
        return 0;
    if (!m_maker || m_screen == nullptr)
        return m_errorHandler->SetError(where, -1, "No screen loaded");
    NorvagelSoftScreener& screener = m_maker->Screener();
    row.dirty = 0;
    if (screener.softscr_newscan(&row, i, 0) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in softscr_newscan()");
    softscr_scan scan;
    scan.descr = m_screen;
    scan.layer = m_layer.get();
    m_layer->xStart = m_bound.left;
    if (screener.softscr_ct(scan, m_bound.left, m_paintWidth) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in softscr_ct()");
    if ((m_tilingFlags & 1) != 0) {
        // Every repeat screens the picture again from its own left edge.
        for (long long x = static_cast<long long>(m_bound.left) + m_paintWidth; x < m_bound.right; x += m_paintWidth) {
            const int count = static_cast<int>(std::min<long long>(m_paintWidth, m_bound.right - x));
            m_layer->xStart = static_cast<int>(x);
            if (screener.softscr_ct(scan, static_cast<int>(x), count) != 0) {
                m_layer->xStart = m_bound.left;
                return m_errorHandler->AppendError(where, 0, "Error in softscr_ct()");
            }
        }
        m_layer->xStart = m_bound.left;
    }
    if (m_solidLayer) {
        const int first = m_bound.left / 8;
        const int last = (m_bound.left + m_paintWidth + 7) / 8;
        std::vector<unsigned char> kept(row.bytes + first, row.bytes + last + 1);
        if (screener.softscr_newscan(&row, i, 0) != 0)
            return m_errorHandler->AppendError(where, 0, "Error in softscr_newscan()");
        scan.layer = m_solidLayer.get();
        if (screener.softscr_ct(scan, m_bound.left, m_paintWidth) != 0)
            return m_errorHandler->AppendError(where, 0, "Error in softscr_ct()");
        for (size_t k = 0; k < kept.size(); ++k)
            row.bytes[static_cast<size_t>(first) + k] |= kept[k];
    }
    return 0;
}
