// The generator run: images painted into the sheet bitmap, screen statistics collected, rows
// written directly or turned through the tiled page store, with progress.
#include "Generator.h"

#include "Image.h"
#include "OutputFileSpecs_Priv.h"
#include "PatternScript.h"
#include "SampleContents_Priv.h"
#include "TestSheetData.h"
#include "TestSheet_Priv.h"
#include "TiledPageStore.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

struct RunFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

unsigned char ReversedByte(unsigned b)
{
    unsigned r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= 1u << (7 - i);
    return static_cast<unsigned char>(r);
}

} // namespace

// The result of a step: 0, or the handler's number when the step failed (never an error the
// handler held before the run).
static int StepResult(CQN_ErrorHandler* handler, bool failed)
{
    if (!failed)
        return 0;
    const int number = handler->GetErrorNr();
    return number != 0 ? number : -1;
}

// The page store's own reason for a failure (no temporary file, a full disk), recorded first.
static void RecordPageStoreError(CQN_ErrorHandler* handler, const char* call, const TLP_Context* page)
{
    const char* why = TLP_error(page);
    if (why != nullptr && *why != '\0')
        handler->SetError(call, -1, "%s", why);
}

CGantrel::CGantrel(CQN_ErrorHandler* handler) : m_sheet(handler), m_handler(handler)
{
    ClearImageList();
}

CGantrel::~CGantrel()
{
    ClearImageList();
    m_progressText.clear();
    m_sheet.CloseOutputMapping();
}

void CGantrel::ClearImageList()
{
    m_progress = nullptr;
    m_statistics.clear();
    for (auto& image : m_images)
        image.reset();
    m_count = 0;
}

void CGantrel::Progress(int percent)
{
    if (m_progress != nullptr)
        m_progress(percent, m_progressText.c_str());
}

void CGantrel::ReportIfGrown(int percent, int& last, const char* format, int row, int rows)
{
    if (percent <= last)
        return;
    last = percent;
    m_percent = percent;
    m_progressText = NumberText::format(format, row, rows);
    Progress(percent);
}

int CGantrel::generate_output(const std::string& mapName, int positions, CTestSheet_Priv* sheet,
                              COutputFileSpecs_Priv* specs, CTestSheet::ProgressFunction progress)
{
    if (sheet == nullptr)
        return m_handler->SetError("CGantrel::generate_output", -1, "No test sheet");
    return generate_output(mapName, positions, sheet->SheetData(), specs, progress);
}

int CGantrel::generate_output(const std::string& mapName, int positions, const CTestSheetData& samples,
                              COutputFileSpecs_Priv* specs, CTestSheet::ProgressFunction progress)
{
    const char* where = "CGantrel::generate_output";
    m_progress = progress;
    bool failed = true;
    try {
        if (specs == nullptr)
            throw RunFailure("No output file description");
        const int width = specs->GetWidthPixels();
        const int height = specs->GetHeightPixels();
        const double resolution = specs->GetResolution();
        // The images paint rows of the page's width: a page without pixels has no row to paint.
        if (width < 1 || height < 1)
            throw RunFailure(NumberText::format("Empty output size (%d x %d pixels)", width, height));
        // The output folder with its missing parents; a failure shows when the file is opened.
        const std::filesystem::path target(specs->GetOutputFileName());
        if (target.has_parent_path()) {
            std::error_code ec;
            std::filesystem::create_directories(target.parent_path(), ec);
        }
        m_percent = 0;
        m_progressText.clear();
        if (m_sheet.InitOutputMapping(mapName.c_str(), (width + 7) / 8, height) != 0)
            throw RunFailure("Error in InitOutputMapping()");
        m_progressText = "Creating Image List...";
        m_percent = 0;
        Progress(0);
        if (CreateImageList(samples, resolution) != 0)
            throw RunFailure("Error in CreateImageList()");
        if (m_count == 0)
            throw RunFailure("Testjob does not contain valid data");
        m_percent = 5;
        Progress(5);
        const int forceSolid = samples.GetForceSolid();
        for (int i = 0; i < m_count; ++i) {
            CQN_Image* image = m_images[i].get();
            if (image == nullptr)
                continue;
            const int s = image->SampleNumber();
            if (s >= 0 && s < positions) {
                m_progressText = NumberText::format("Generating sample %d of %d ...", s + 1, positions);
                m_percent = s * 45 / positions + 5;
                Progress(m_percent);
            }
            if (image->OutputImage(m_sheet.GetRowLength(), &m_sheet, width, height, forceSolid) != 0)
                throw RunFailure(NumberText::format("Error in OutputImage() img %d", i));
            if (CollectScreenInfo(image, specs) != 0)
                throw RunFailure("Error in CollectScreenInfo()");
        }
        Progress(50);
        m_percent = 0;
        if (auto* len = dynamic_cast<CLENOutputFileSpecs_Priv*>(specs))
            len->SetScreenStatistics(&m_statistics);
        int written = 0;
        if (RotateJobAndWrite(specs, &written) != 0)
            throw RunFailure("Error in RotateJob()");
        if (!written && PagedOutputToFile(specs) != 0)
            throw RunFailure("Error in PagedOutputToFile()");
        failed = false;
    } catch (const RunFailure& failure) {
        m_handler->AppendError(where, 0, failure.what());
        m_sheet.CloseOutputMapping();
    } catch (const std::bad_alloc&) {
        m_handler->SetError(where, -1, "Not enough memory");
        m_sheet.CloseOutputMapping();
    }
    if (auto* len = dynamic_cast<CLENOutputFileSpecs_Priv*>(specs))
        len->SetScreenStatistics(nullptr);
    ClearImageList();
    return StepResult(m_handler, failed);
}

int CGantrel::CreateImageList(const CTestSheetData& samples, double resolution)
{
    if (m_count > 0) {
        const auto progress = m_progress;
        ClearImageList();
        m_progress = progress;
    }
    for (int index = 0; index < 1000; ++index)
        if (AddImageFromSample(samples, index, resolution) != 0) {
            const auto progress = m_progress;
            ClearImageList();
            m_progress = progress;
            m_handler->AppendError("CGantrel::CreateImageList", 0, "Error in AddImageFromSample()");
            return StepResult(m_handler, true);
        }
    return 0;
}

int CGantrel::AddImageFromSample(const CTestSheetData& samples, int index, double resolution)
{
    const char* where = "CGantrel::AddImageFromSample";
    if (m_count + 1 >= kMaxImages)
        return m_handler->SetError(where, -1, "Too many images. requested=%d, maximum=%d", m_count, kMaxImages);
    CSampleContents_Priv* sample = samples.GetSample(static_cast<unsigned>(index));
    if (sample == nullptr)
        return 0;
    std::unique_ptr<CQN_Image> image;
    if (sample->IsContoneSample())
        image.reset(new (std::nothrow) CQN_CTImage(m_handler, sample, resolution));
    else if (sample->IsPatternScriptSample())
        image.reset(new (std::nothrow) CQN_MetaFileImage(m_handler, sample, resolution));
    else if (sample->IsBitmapSample())
        image.reset(new (std::nothrow) CQN_BMPFileImage(m_handler, sample, resolution));
    else if (sample->IsTextSample())
        image.reset(new (std::nothrow) CQN_TXTCAPImage(m_handler, sample, resolution));
    else {
        std::printf("WARNING in sample %d: Empty image\n", index);
        return 0;
    }
    if (!image)
        return m_handler->SetError(where, -3, "Error in sample %d: Could not create CQN_Image", index);
    if (sample->GetTilingFlags() > 0)
        image->SetTilingFlags(sample->GetTilingFlags());
    m_images[static_cast<std::size_t>(m_count++)] = std::move(image);
    if (sample->IsImageWithCaption()) {
        std::unique_ptr<CQN_Image> caption(new (std::nothrow) CQN_TXTCAPImage(m_handler, sample, resolution));
        if (!caption)
            return m_handler->SetError(where, -6, "Error in img %d: Could not create CQN_TXTCAPImage", m_count);
        m_images[static_cast<std::size_t>(m_count++)] = std::move(caption);
    }
    return 0;
}

void CGantrel::OrientBound(int& left, int& right, int& bottom, int& top, int width, int height, int rotation,
                           int mirror)
{
    auto flipX = [&](int s) {
        const int l = left;
        left = s - right;
        right = s - l;
    };
    auto flipY = [&](int s) {
        const int b = bottom;
        bottom = s - top;
        top = s - b;
    };
    auto swap = [&]() {
        std::swap(left, bottom);
        std::swap(right, top);
    };
    switch (rotation) {
    case 1:
        swap();
        if (!mirror)
            flipX(height);
        break;
    case 2:
        flipY(height);
        if (!mirror)
            flipX(width);
        break;
    case 3:
        swap();
        flipY(width); // output Y = W - 1 - x
        if (mirror)
            flipX(height);
        break;
    default:
        if (mirror)
            flipX(width);
        break;
    }
}

int CGantrel::CollectScreenInfo(const CQN_Image* image, const COutputFileSpecs_Priv* specs)
{
    if (image == nullptr || image->GetKind() == CQN_Image::kTextCaption)
        return 0;
    const CSampleContents_Priv* sample = image->Sample();
    if (sample == nullptr || sample->IsEmptySample() || sample->IsTextSample() || sample->GetIncludeABSInfo() == 0)
        return 0;
    const CQN_Bound& b = image->GetBound();
    if (static_cast<std::int64_t>(b.right - b.left) * (b.top - b.bottom) <= 0)
        return 0;
    CScreenStatisticsKey key{"SOLIDS", 0.0, 0.0};
    if (sample->IsPatternScriptSample() || sample->IsBitmapSample()) {
        key.dotCode = "CPP";
    } else if (sample->IsContoneSample()) {
        const CScrselBasicParams* basic = const_cast<CSampleContents_Priv*>(sample)->GetBasicParams();
        key.dotCode = basic->dot;
        key.angle = basic->angle;
        key.ruling = basic->ruling * specs->GetResolution() / 4000.0;
    }
    int left = b.left, right = b.right, bottom = b.bottom, top = b.top;
    OrientBound(left, right, bottom, top, specs->GetWidthPixels(), specs->GetHeightPixels(), specs->GetJobRotation(),
                specs->GetMirror());
    const std::int64_t area = static_cast<std::int64_t>(std::abs(right - left)) * std::abs(top - bottom);
    AddScreenStatistics(m_statistics, key, left, right, bottom, top, area);
    return 0;
}

int CGantrel::RotateJobAndWrite(COutputFileSpecs_Priv* specs, int* written)
{
    const char* where = "CGantrel::RotateJobAndWrite";
    *written = 0;
    const int rotation = specs->GetJobRotation();
    if (rotation < 1 || rotation > 3)
        return 0;
    const int width = specs->GetWidthPixels();
    const int height = specs->GetHeightPixels();
    TLP_Context* page = nullptr;
    bool opened = false;
    unsigned char reversed[256];
    for (unsigned v = 0; v < 256; ++v)
        reversed[v] = ReversedByte(v);
    TLP_init(nullptr, nullptr, nullptr);
    bool failedStep = true;
    try {
        unsigned char* block = nullptr;
        int blockRows = 0;
        if (m_sheet.GetOutputMapAt(0, height, &block, &blockRows) != 0)
            throw RunFailure(NumberText::format("Error in GetOutputMapAt() for output (nrows=%d)", height));
        if (block == nullptr)
            throw RunFailure("Error ImageOutputBuffer is empty!");
        page = TLP_alloc(height, width, rotation, 0);
        if (page == nullptr) {
            m_handler->SetError(where, -1, "Error in TLP_alloc()");
            TLP_exit();
            return -1;
        }
        const int rowLength = m_sheet.GetRowLength();
        const int words = (width + 31) / 32;
        int last = -1;
        int rowInBlock = 0;
        for (int y = 0; y < height; ++y) {
            ReportIfGrown(static_cast<int>(static_cast<std::int64_t>(y) * 25 / height + 50), last,
                          "Rotating output row %d of %d...", y, height);
            if (rowInBlock == blockRows) {
                if (m_sheet.GetNextBlock(&block, &blockRows) != 0 || block == nullptr)
                    throw RunFailure(NumberText::format("Error GetNextBlock() at row %d", y));
                rowInBlock = 0;
            }
            const unsigned char* row = block + static_cast<std::size_t>(rowInBlock++) * rowLength;
            for (int k = 0; k < words; ++k) {
                const unsigned char* g = row + 4 * k;
                page->row[k] = static_cast<std::uint32_t>(reversed[g[0]]) << 24 |
                               static_cast<std::uint32_t>(reversed[g[1]]) << 16 |
                               static_cast<std::uint32_t>(reversed[g[2]]) << 8 | reversed[g[3]];
            }
            if (TLP_putrow(page, 0) != 1) {
                RecordPageStoreError(m_handler, "TLP_putrow", page);
                throw RunFailure(NumberText::format("Error TLP_putrow() at row %d", y));
            }
        }
        m_sheet.CloseOutputMapping();
        m_percent = 75;
        Progress(75);
        m_percent = 0;
        const double widthMm = specs->GetWidth_mm(), heightMm = specs->GetHeight_mm();
        const int turned = rotation == 1 || rotation == 3;
        if (specs->SetGeneralOutputFileSpecs(turned ? heightMm : widthMm, turned ? widthMm : heightMm,
                                             specs->GetResolution(), 0, specs->GetMirror(),
                                             specs->GetReverseExposure()) != 0)
            throw RunFailure("Error in m_pOutputFileSpecs->SetGeneralOutputFileSpecs()");
        if (specs->InitOutputFile() != 0)
            throw RunFailure("Error in m_pOutputFileSpecs->InitOutputFile()");
        opened = true;
        const int rows = turned ? width : height;
        last = -1;
        for (int y = 0; y < rows; ++y) {
            ReportIfGrown(static_cast<int>(static_cast<std::int64_t>(y) * 25 / rows + 75), last,
                          "Writing output row %d of %d...", y, rows);
            if (TLP_getrow(page, y) != 1) {
                RecordPageStoreError(m_handler, "TLP_getrow", page);
                throw RunFailure(NumberText::format("Error TLP_getrow() at row %d", y));
            }
            if (specs->WriteRow(page->row) != 0)
                throw RunFailure(NumberText::format("Error m_pOutputFileSpecs->WriteRow() at row %d", y));
        }
        m_percent = 100;
        Progress(100);
        opened = false;
        if (specs->FinishOutputFile() != 0)
            throw RunFailure("Error in m_pOutputFileSpecs->FinishOutputFile()");
        *written = 1;
        failedStep = false;
    } catch (const RunFailure& failure) {
        if (opened) {
            // An incomplete turned page is not kept.
            specs->MarkOutputFailed();
            specs->FinishOutputFile();
        }
        m_handler->AppendError(where, 0, failure.what());
    }
    if (page != nullptr)
        TLP_free(page);
    TLP_exit();
    return StepResult(m_handler, failedStep);
}

int CGantrel::PagedOutputToFile(COutputFileSpecs_Priv* specs)
{
    const char* where = "CGantrel::PagedOutputToFile";
    const int height = specs->GetHeightPixels();
    bool opened = false;
    bool failedStep = true;
    try {
        if (specs->InitOutputFile() != 0)
            throw RunFailure("Error in m_pOutputFileSpecs->InitOutputFile()");
        opened = true;
        unsigned char* block = nullptr;
        int blockRows = 0;
        if (m_sheet.GetOutputMapAt(0, height, &block, &blockRows) != 0)
            throw RunFailure("Error in GetOutputMapAt() for output");
        if (block == nullptr)
            throw RunFailure("Error ImageOutputBuffer is empty!");
        const int rowLength = m_sheet.GetRowLength();
        int last = -1;
        int rowInBlock = 0;
        for (int y = 0; y < height; ++y) {
            ReportIfGrown(static_cast<int>(static_cast<std::int64_t>(y) * 50 / height + 50), last,
                          "Writing output row %d of %d...", y, height);
            if (rowInBlock == blockRows) {
                if (m_sheet.GetNextBlock(&block, &blockRows) != 0 || block == nullptr)
                    throw RunFailure("Error in GetNextBlock()");
                rowInBlock = 0;
            }
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(block + static_cast<std::size_t>(rowInBlock++) * rowLength);
            if (specs->WriteRow(row) != 0)
                throw RunFailure("Error in m_pOutputFileSpecs->WriteRow()");
        }
        m_percent = 100;
        Progress(100);
        failedStep = false;
    } catch (const RunFailure& failure) {
        m_handler->AppendError(where, 0, failure.what());
        // A run that failed keeps no partial file: the older output stays.
        specs->MarkOutputFailed();
    }
    if (opened && specs->FinishOutputFile() != 0) {
        m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->FinishOutputFile()");
        failedStep = true;
    }
    m_sheet.CloseOutputMapping();
    return StepResult(m_handler, failedStep);
}
