// The row writers of the output descriptions: TIFF through Raspavel, LEN through Wabbrel with its
// screen-information tag; rows are mirrored, inverted and padded a word at a time.
#include "OutputFileSpecs_Priv.h"

#include "TestSheetText.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>
#include <Raspavel/Raspavel.h>
#include <Tollomir/StaleTempFiles.h>
#include <Wabbrel/Wabbrel.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

// ---- Common -------------------------------------------------------------------------------------

int COutputFileSpecs_Priv::mirror_buf(std::uint32_t* row, int pixels) const
{
    if (row == nullptr || pixels <= 0)
        return 0;
    const int words = (pixels + 31) / 32;
    auto reverse = [this](std::uint32_t v) {
        return static_cast<std::uint32_t>(m_bitReversal[v & 0xFFFFu]) << 16 | m_bitReversal[v >> 16];
    };
    for (int i = 0; i < words / 2; ++i) {
        const std::uint32_t a = reverse(row[i]);
        row[i] = reverse(row[words - 1 - i]);
        row[words - 1 - i] = a;
    }
    if (words % 2 == 1)
        row[words / 2] = reverse(row[words / 2]);
    const int shift = (32 - pixels % 32) % 32;
    if (shift != 0) {
        for (int i = 0; i < words; ++i) {
            const std::uint32_t next = i + 1 < words ? row[i + 1] : 0u;
            row[i] = (row[i] >> shift) | (next << (32 - shift));
        }
    }
    return 0;
}

int COutputFileSpecs_Priv::BeginTemporaryOutput(const char* where)
{
    DiscardTemporaryOutput();
    const fs::path target(m_fullPath);
    if (m_fullPath.empty() || !target.has_filename())
        return m_handler->SetError(where, -1, "No output file name set");
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return m_handler->SetError(where, -1, "Cannot create the output folder %s (%s)",
                                       target.parent_path().string().c_str(), ec.message().c_str());
    }
    // The output folder may be shared: the temporary file comes from the creator of writers in
    // shared folders, and what killed runs left beside this output goes first.
    Tollomir::RemoveStaleTemporaryFilesOf(m_fullPath);
    m_temporary = Tollomir::CreateTemporaryFile(m_fullPath);
    if (!m_temporary)
        return m_handler->SetError(where, -1, "Cannot create a file beside %s (%s)", m_fullPath.c_str(),
                                   std::strerror(errno));
    return 0;
}

int COutputFileSpecs_Priv::CommitTemporaryOutput(const char* where)
{
    if (!m_temporary)
        return 0;
    if (m_temporary.MoveTo(m_fullPath) != 0) {
        const int result = m_handler->SetError(where, -1, "Cannot rename %s to %s (%s)", m_temporary.Path().c_str(),
                                               m_fullPath.c_str(), std::strerror(errno));
        DiscardTemporaryOutput();
        return result;
    }
    return 0;
}

void COutputFileSpecs_Priv::DiscardTemporaryOutput()
{
    m_temporary.Remove();
}

// ---- TIFF ---------------------------------------------------------------------------------------

CTIFFOutputFileSpecs_Priv::~CTIFFOutputFileSpecs_Priv()
{
    EndWriter(false);
    DiscardTemporaryOutput();
}

void CTIFFOutputFileSpecs_Priv::EndWriter(bool check)
{
    m_runs.clear();
    m_runs.shrink_to_fit();
    if (m_hTIFF == nullptr)
        return;
    m_writerError = false;
    const int result = TIFFWR_end(m_hTIFF);
    m_hTIFF = nullptr;
    if (check && (result != 0 || m_writerError)) {
        m_handler->AppendError("CTIFFOutputFileSpecs_Priv::FinishOutputFile", 0, "Error in TIFFWR_end()");
        m_outputFailed = true;
    }
}

int CTIFFOutputFileSpecs_Priv::InitOutputFile()
{
    const char* where = "CTIFFOutputFileSpecs_Priv::InitOutputFile";
    EndWriter(false);
    m_outputFailed = false;
    m_path = m_fullPath.substr(0, 4095);
    m_outResolution = m_resolution;
    const int width = GetWidthPixels();
    m_heightPixels = GetHeightPixels();
    if (width <= 0 || m_heightPixels <= 0)
        return m_handler->SetError(where, -1, "Empty output size (%d x %d pixels)", width, m_heightPixels);
    m_compressionCode = GetCompressionCode(m_compression);
    m_padPixels = m_padding == kTIFFPAD_NONE ? 0 : (32 - width % 32) % 32;
    m_rowWidth = width + m_padPixels;
    if (const int result = BeginTemporaryOutput(where))
        return result;
    if (init_tiff(nullptr, 0) != 0) {
        DiscardTemporaryOutput();
        return m_handler->AppendError(where, 0, "Error in init_tiff");
    }
    try {
        m_runs.assign(static_cast<std::size_t>(width) + 10, 0);
        m_work.assign(static_cast<std::size_t>((m_rowWidth + 31) / 32), 0);
        m_bytes.assign(static_cast<std::size_t>((m_rowWidth + 7) / 8), 0);
    } catch (const std::bad_alloc&) {
        EndWriter(false);
        DiscardTemporaryOutput();
        return m_handler->SetError(where, -1, "Not enough memory to allocate RLE buffer");
    }
    return 0;
}

int CTIFFOutputFileSpecs_Priv::init_tiff(const char* xmp, int xmpLength)
{
    const char* where = "CTIFFOutputFileSpecs_Priv::init_tiff";
    EndWriter(false);
    TIFFWR_Settings settings{};
    settings.byteOrder = m_bigEndian ? TIFFWR_BIG_ENDIAN : TIFFWR_LITTLE_ENDIAN;
    std::snprintf(settings.fileName, sizeof settings.fileName, "%.1023s", m_temporary.Path().c_str());
    settings.create = tiff_create;
    settings.open = tiff_create;
    settings.seek = tiff_lseek;
    settings.write = tiff_write;
    settings.close = tiff_close;
    settings.warning = tiff_warning;
    settings.error = tiff_errmesg;
    settings.user = this;
    m_writerError = false;
    m_hTIFF = TIFFWR_init(&settings);
    if (m_writerError) {
        EndWriter(false);
        return m_handler->AppendError(where, 0, "Error in TIFFWR_init()");
    }
    if (m_hTIFF == nullptr)
        return m_handler->SetError(where, -1, "TIFFWR_init failed, m_hTIFF=NULL");

    // Whole pixels per centimetre give sizes in mm, else in inches.
    const double perCm = m_outResolution / 2.54;
    const bool metric = std::fabs(perCm - std::round(perCm)) < 1e-10;
    static const char* const channelNames[] = {"K"};
    static const int zero = 0;
    TIFFWR_ImageDesc image{};
    image.widthPixels = m_rowWidth;
    image.heightPixels = m_heightPixels;
    image.reserved1 = 0;
    image.widthUnits = metric ? m_rowWidth * 25.4 / m_outResolution : m_rowWidth / m_outResolution;
    image.heightUnits = metric ? m_heightPixels * 25.4 / m_outResolution : m_heightPixels / m_outResolution;
    image.unit = metric ? TIFFWR_UNIT_MM : TIFFWR_UNIT_INCH;
    image.channels = 1;
    image.channelNames = channelNames;
    image.reserved3 = 1;
    image.reserved4 = &zero;
    image.reserved6 = 1;
    TIFFWR_FileDesc file{};
    std::snprintf(file.path, sizeof file.path, "%.255s", m_path.c_str());
    std::snprintf(file.name, sizeof file.name, "%.255s", m_path.c_str());
    file.reserved1 = 1;
    const double imageBytes = static_cast<double>(m_rowWidth) * m_heightPixels / 8.0;
    const double stripBytes = static_cast<double>(m_stripSize) * 1024.0;
    // A strip of more bytes than the writer's field holds is as large as it can be.
    file.stripBytes = imageBytes <= stripBytes ? 0 : static_cast<int>(std::min(stripBytes, double{INT_MAX}));
    file.compression = m_compressionCode;
    if (xmp != nullptr && xmpLength > 0) {
        if (const int result = TIFFWR_xmp_packet(m_hTIFF, xmp, xmpLength))
            return m_handler->SetError(where, result, "Writing of XMP data failed");
    }
    const int result = TIFFWR_parameters(m_hTIFF, &image, &file);
    if (m_writerError || result != 0) {
        EndWriter(false);
        if (!m_writerError)
            m_handler->SetError(where, -1, "TIFFWR_parameters failed");
        return m_handler->AppendError(where, 0, "Error in TIFFWR_parameters()");
    }
    return 0;
}

int CTIFFOutputFileSpecs_Priv::encode_runlength(const std::uint32_t* row)
{
    const std::size_t capacity = m_runs.size();
    std::size_t count = 0;
    std::uint32_t colour = 0; // counted after the inversion: reverse exposure shows in the runs
    for (int base = 0, i = 0; base < m_rowWidth; base += 32, ++i) {
        std::uint32_t w = row[i];
        if (w == colour)
            continue;
        w ^= colour;
        while (w != 0) {
            // The lowest bit that differs from the current colour, a byte at a time.
            int t = 0;
            while ((w >> t & 0xFFu) == 0)
                t += 8;
            t += m_trailingZeros[w >> t & 0xFFu];
            const int position = base + t;
            if (position < m_rowWidth) {
                if (count >= capacity)
                    return -5;
                m_runs[count++] = position;
            }
            w = ~w & (~0u << t);
            colour = ~colour;
        }
    }
    if (count % 2 == 1) {
        if (count >= capacity)
            return -5;
        m_runs[count++] = m_rowWidth;
    }
    return static_cast<int>(count);
}

int CTIFFOutputFileSpecs_Priv::WriteRow(const std::uint32_t* row)
{
    const char* where = "CTIFFOutputFileSpecs_Priv::WriteRow";
    if (m_hTIFF == nullptr || row == nullptr)
        return m_handler->SetError(where, -1, "TIFF output file not open");
    const int width = m_rowWidth - m_padPixels;
    const std::size_t words = m_work.size();
    std::memcpy(m_work.data(), row, words * sizeof(std::uint32_t));
    // Pixels past the width are not part of the row.
    if (width % 32 != 0)
        m_work[static_cast<std::size_t>(width / 32)] &= (1u << (width % 32)) - 1u;
    if (width / 32 + 1 < static_cast<int>(words))
        for (std::size_t i = static_cast<std::size_t>(width / 32) + 1; i < words; ++i)
            m_work[i] = 0;
    if (m_mirror && mirror_buf(m_work.data(), width) != 0) {
        m_outputFailed = true;
        return m_handler->AppendError(where, 0, "Error in mirror_buf()");
    }
    if (m_reverseExposure) {
        for (auto& w : m_work)
            w = ~w;
        if (width % 32 != 0 && m_padPixels == 0)
            m_work[static_cast<std::size_t>(width / 32)] &= (1u << (width % 32)) - 1u;
    }
    if (m_padPixels > 0) {
        std::uint32_t& last = m_work[words - 1];
        const std::uint32_t padMask = ~((1u << (32 - m_padPixels)) - 1u);
        bool ink = m_padding == kTIFFPAD_BLACK;
        if (m_padding == kTIFFPAD_LAST)
            ink = (m_work[static_cast<std::size_t>((width - 1) / 32)] >> ((width - 1) % 32) & 1u) != 0;
        last = ink ? (last | padMask) : (last & ~padMask);
    }
    m_writerError = false;
    int result = 0;
    switch (m_compressionCode) {
    case 1:
    case 5:
    case 32773: {
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] = static_cast<unsigned char>(
                m_bitReversal[(m_work[i / 4] >> (8 * (i % 4))) & 0xFFu] >> 8);
        result = TIFFWR_lw_line2(m_hTIFF, m_bytes.data());
        if (result != 0 || m_writerError) {
            m_outputFailed = true;
            if (!m_writerError)
                m_handler->SetError(where, -1, "TIFFWR_lw_line2 failed");
            return m_handler->AppendError(where, 0, "Error in TIFFWR_lw_line2()");
        }
        break;
    }
    case 2:
    case 4: {
        const int count = encode_runlength(m_work.data());
        if (count < 0) {
            m_outputFailed = true;
            return m_handler->SetError(where, -5, "Error in encode_runlength");
        }
        result = TIFFWR_lw_line(m_hTIFF, m_runs.data(), count);
        if (result != 0 || m_writerError) {
            m_outputFailed = true;
            if (!m_writerError)
                m_handler->SetError(where, -1, "TIFFWR_lw_line failed");
            return m_handler->AppendError(where, 0, "Error in TIFFWR_lw_line()");
        }
        break;
    }
    default:
        m_outputFailed = true;
        return m_handler->SetError(where, -1, "Unknown compression type selected (%d)", m_compressionCode);
    }
    return 0;
}

int CTIFFOutputFileSpecs_Priv::FinishOutputFile()
{
    const char* where = "CTIFFOutputFileSpecs_Priv::FinishOutputFile";
    const bool open = m_hTIFF != nullptr;
    EndWriter(true);
    if (m_outputFailed || !open) {
        DiscardTemporaryOutput();
        return m_outputFailed ? m_handler->GetErrorNr() != 0 ? m_handler->GetErrorNr() : -1 : 0;
    }
    return CommitTemporaryOutput(where);
}

void CTIFFOutputFileSpecs_Priv::RecordWriterFailure(const char* where, const std::string& text)
{
    if (m_writerError || m_outputFailed)
        m_handler->AppendError(where, -1, text.c_str());
    else
        m_handler->SetError(where, -1, "%s", text.c_str());
    m_writerError = true;
}

std::string CTIFFOutputFileSpecs_Priv::SystemFailure(const char* text, int cause, bool transfer) const
{
    if (cause == 0 && !transfer)
        return std::string(text) + " (" + m_fullPath + ")";
    return Gantrel::WriteFailureText(text, cause, m_fullPath);
}

long CTIFFOutputFileSpecs_Priv::tiff_create(void* user, const char* path)
{
    auto* self = static_cast<CTIFFOutputFileSpecs_Priv*>(user);
    const char* where = "CTIFFOutputFileSpecs_Priv::tiff_create";
    self->m_fd = fdbset(0, "s");
    if (self->m_fd == nullptr) {
        self->m_writerError = true;
        self->m_handler->SetError(where, -1, "Error in fdbset() (for file:%s)", path);
        return -1;
    }
    // The run's own temporary file, written through a duplicate of its descriptor (never opened
    // again by its name), from its start: a writer begun again writes it afresh.
    const std::string failure = Gantrel::FormatString("Error in fopenw() (for file:%s)", path);
    errno = 0;
    const int descriptor = self->m_temporary.Duplicate();
    if (descriptor >= 0 && ::ftruncate(descriptor, 0) != 0) {
        self->RecordWriterFailure(where, self->SystemFailure(failure.c_str(), errno, false));
        ::close(descriptor);
        return -1;
    }
    if (fopenwfd(self->m_fd, descriptor, path) != 0 || fputp(self->m_fd, 0) < 0) {
        self->RecordWriterFailure(where, self->SystemFailure(failure.c_str(), errno, false));
        fdbfree(self->m_fd);
        self->m_fd = nullptr;
        return -1;
    }
    return 1;
}

long CTIFFOutputFileSpecs_Priv::tiff_lseek(void* user, long /*handle*/, long offset, int origin)
{
    auto* self = static_cast<CTIFFOutputFileSpecs_Priv*>(user);
    const char* where = "CTIFFOutputFileSpecs_Priv::tiff_lseek";
    fdbtyp* fd = self->m_fd;
    long position = 0;
    const char* failure = nullptr;
    errno = 0;
    switch (origin) {
    case SEEK_SET:
        position = offset;
        failure = "Tiff lseek from origin failed (Err:%d)";
        break;
    case SEEK_CUR:
        position = fgetp(fd) + offset;
        failure = "Tiff lseek from current pos. failed (Err:%d)";
        break;
    case SEEK_END:
        position = fgeteof(fd) + offset;
        failure = "Tiff lseek from EOF pos. failed (Err:%d)";
        break;
    default:
        self->RecordWriterFailure(where, "Tiff lseek failed (don't know from where to seek)");
        return -1;
    }
    if (cdl_error == 0 && position >= 0)
        fputp(fd, position);
    if (cdl_error != 0 || position < 0) {
        const int cause = errno;
        self->RecordWriterFailure(where,
                                  self->SystemFailure(Gantrel::FormatString(failure, cdl_error).c_str(), cause, false));
        return -1;
    }
    return fgetp(fd);
}

long CTIFFOutputFileSpecs_Priv::tiff_write(void* user, long /*handle*/, const void* data, long length)
{
    auto* self = static_cast<CTIFFOutputFileSpecs_Priv*>(user);
    errno = 0;
    if (fputm(self->m_fd, data, length) != length || cdl_error != 0) {
        self->RecordWriterFailure("CTIFFOutputFileSpecs_Priv::tiff_write",
                                  self->SystemFailure("Tiff file write failed", errno, true));
        return -1;
    }
    return length;
}

int CTIFFOutputFileSpecs_Priv::tiff_close(void* user, long /*handle*/)
{
    auto* self = static_cast<CTIFFOutputFileSpecs_Priv*>(user);
    if (self->m_fd == nullptr)
        return 0;
    errno = 0;
    const int result = fclosx(self->m_fd);
    const int cause = errno;
    fdbfree(self->m_fd);
    self->m_fd = nullptr;
    if (result != 0) {
        const std::string text = Gantrel::FormatString("Tiff file close failed (Err:%d)", result);
        self->RecordWriterFailure("CTIFFOutputFileSpecs_Priv::tiff_close",
                                  self->SystemFailure(text.c_str(), cause, false));
    }
    return 0;
}

void CTIFFOutputFileSpecs_Priv::tiff_warning(void* /*user*/, const char* file, const char* text)
{
    std::printf("TIFF WARNING: File : %s (%s)\n", file != nullptr ? file : "", text != nullptr ? text : "");
}

void CTIFFOutputFileSpecs_Priv::tiff_errmesg(void* user, const char* file, const char* module, int line,
                                             const char* text)
{
    auto* self = static_cast<CTIFFOutputFileSpecs_Priv*>(user);
    self->RecordWriterFailure("CTIFFOutputFileSpecs_Priv::tiff_errmesg",
                              Gantrel::FormatString("File : %s, module %s, line %i (%s)", file != nullptr ? file : "",
                                                    module != nullptr ? module : "", line,
                                                    text != nullptr ? text : ""));
}

// ---- LEN ----------------------------------------------------------------------------------------

CLENOutputFileSpecs_Priv::~CLENOutputFileSpecs_Priv()
{
    if (m_hLEN != nullptr)
        len_fclose(m_hLEN);
    m_hLEN = nullptr;
    DiscardTemporaryOutput();
}

int CLENOutputFileSpecs_Priv::InitOutputFile()
{
    const char* where = "CLENOutputFileSpecs_Priv::InitOutputFile";
    if (m_hLEN != nullptr) {
        len_fclose(m_hLEN);
        m_hLEN = nullptr;
    }
    DiscardTemporaryOutput();
    m_outputFailed = false;
    int flags = 17;
    if (m_reverseExposure)
        flags += LEN_FLAG_REVERSE;
    if (m_mirror)
        flags += LEN_FLAG_MIRROR;
    int type = LEN_TYPE_LINEWORK;
    int compression = LEN_COMPRESS_NONE;
    switch (m_destination) {
    case kLENDEST_FLATE:
        compression = LEN_COMPRESS_ZIP;
        break;
    case kLENDEST_SUN:
        flags += LEN_FLAG_BIGENDIAN;
        break;
    case kLENDEST_USER:
        if (m_bigEndian)
            flags += LEN_FLAG_BIGENDIAN;
        switch (m_type) {
        case kLENTYPE_FW8B:
            type = LEN_TYPE_LINEWORK;
            break;
        case kLENTYPE_FW16B:
            type = LEN_TYPE_CONTONE;
            break;
        case kLENTYPE_FW88B:
            return m_handler->SetError(where, -1, "LEN format FW88B (8bpp) not supported!");
        case kLENTYPE_HMRLE:
            return m_handler->SetError(where, -1, "LEN format HMRLE (11bpp) not supported!");
        default:
            break;
        }
        compression = m_compression == kLENCOMPR_MASK  ? LEN_COMPRESS_MASK
                      : m_compression == kLENCOMPR_ZIP ? LEN_COMPRESS_ZIP
                                                       : LEN_COMPRESS_NONE;
        break;
    default:
        break;
    }
    m_widthPixels = GetWidthPixels();
    m_heightPixels = GetHeightPixels();
    if (const int result = BeginTemporaryOutput(where))
        return result;
    errno = 0;
    m_hLEN = len_fdopenw(m_temporary.Duplicate(), type, compression, flags, m_heightPixels, m_widthPixels,
                        m_widthPixels * 25.4 / m_resolution, m_heightPixels * 25.4 / m_resolution);
    if (m_hLEN == nullptr) {
        const int cause = errno;
        DiscardTemporaryOutput();
        return m_handler->SetError(where, -1, "Error in creating LEN file %s: %s", m_fullPath.c_str(),
                                   Gantrel::SystemCauseText(cause).c_str());
    }
    m_nextRow = 0;
    return 0;
}

int CLENOutputFileSpecs_Priv::WriteRow(const std::uint32_t* row)
{
    if (m_hLEN == nullptr)
        return 0;
    errno = 0;
    if (len_putrow(m_hLEN, m_nextRow, row) < 0) {
        m_outputFailed = true;
        const std::string text = Gantrel::WriteFailureText(
            Gantrel::FormatString("Error in writing scanline %d", m_nextRow), errno, m_fullPath);
        return m_handler->SetError("CLENOutputFileSpecs_Priv::WriteRow", -2, "%s", text.c_str());
    }
    ++m_nextRow;
    return 0;
}

int CLENOutputFileSpecs_Priv::FinishOutputFile()
{
    const char* where = "CLENOutputFileSpecs_Priv::FinishOutputFile";
    if (m_hLEN == nullptr) {
        DiscardTemporaryOutput();
        return 0;
    }
    int result = 0;
    if (!m_outputFailed)
        result = write_screeninfo_tag(m_hLEN);
    errno = 0;
    const int closed = len_fclose(m_hLEN);
    const int cause = errno;
    m_hLEN = nullptr;
    if (m_outputFailed || result != 0 || closed != 0) {
        DiscardTemporaryOutput();
        if (m_outputFailed || result != 0)
            return m_handler->GetErrorNr() != 0 ? m_handler->GetErrorNr() : -1;
        return m_handler->SetError(where, -1, "Error in len_fclose() (for file:%s): %s", m_fullPath.c_str(),
                                   Gantrel::SystemCauseText(cause).c_str());
    }
    return CommitTemporaryOutput(where);
}

bool CLENOutputFileSpecs_Priv::ScreenInfoText(std::string& text) const
{
    const double surface = static_cast<double>(GetWidthPixels()) * GetHeightPixels();
    if (surface <= 0.0) {
        std::printf("WARNING: Empty surface\n");
        return false;
    }
    static const CScreenStatistics empty;
    const CScreenStatistics& table = m_statistics != nullptr ? *m_statistics : empty;
    const CScreenStatisticsEntry* solids = nullptr;
    int n = 0;
    for (const auto& item : table) {
        if (item.first.dotCode == "SOLIDS" && item.first.angle == 0.0 && item.first.ruling == 0.0)
            solids = &item.second;
        else
            ++n;
    }
    if (n == 0) {
        std::printf("No Screens nor Patterns found in separation, dummy LEN tag added\n");
        text = "COUNT=1\n" + NumberText::format("LC=%f A=%f S=%s COV=%f AREA=0,0,0,0\n", 1.0, 0.0, "SOLID", 0.0);
        return true;
    }
    text = NumberText::format("COUNT=%d\n", n);
    m_handler->ShowInfo(2, "LEN ABS TAG:\n%s", text.c_str());
    std::int64_t total = 0;
    CScreenStatisticsEntry bound;
    for (const auto& item : table) {
        const CScreenStatisticsEntry& e = item.second;
        if (&e == solids || e.area < 0)
            continue;
        total += e.area;
        if (e.HasBound())
            bound.Unite(e.left, e.right, e.bottom, e.top);
        std::string line = NumberText::format("LC=%f A=%f S=%s COV=%f AREA=%d,%d,%d,%d\n", e.ruling, e.angle,
                                              e.key.c_str(), static_cast<double>(e.area) / surface, e.left, e.bottom,
                                              e.right - 1, e.top - 1);
        if (line.size() > 255) {
            line.resize(255);
            std::printf("WARNING : LEN tag line too long (truncated to %d bytes): =>%s\n", 255, line.c_str());
        }
        m_handler->ShowInfo(2, "%s", line.c_str());
        text += line;
    }
    m_handler->ShowInfo(1, "LEN ABS TAG:\nKnown screens=%d, coverage=%.3f, bound: l=%d,t=%d,r=%d,b=%d\n", n,
                        static_cast<double>(total) / surface, bound.left, bound.top, bound.right, bound.bottom);
    if (solids != nullptr)
        m_handler->ShowInfo(1, "Solids coverage=%.3f, bound: l=%d,t=%d,r=%d,b=%d\n",
                            static_cast<double>(solids->area) / surface, solids->left, solids->top, solids->right,
                            solids->bottom);
    return true;
}

int CLENOutputFileSpecs_Priv::write_screeninfo_tag(LEN_FILE* file)
{
    std::string text;
    if (!ScreenInfoText(text))
        return 0;
    if (const int result = len_puttag(file, "_ZRV_RIPINFO0", static_cast<int>(text.size()) + 1, text.c_str()))
        return m_handler->SetError("CLENOutputFileSpecs_Priv::write_screeninfo_tag", result, "Error in len_puttag()");
    return 0;
}
