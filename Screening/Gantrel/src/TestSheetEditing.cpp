// Editing the grid samples: creating, filling, deleting, scaling, titling, copying and swapping
// them, their screens and curves, and their 8-bit previews.
#include "TestSheet_Priv.h"

#include "Image.h"
#include "SampleContents_Priv.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool CTestSheet_Priv::IsScreenSampleEmpty(int position)
{
    return OccupiedSample(position) == nullptr;
}

void CTestSheet_Priv::DeleteScreenSample(int position)
{
    if (position < 0 || position >= kMaxPositions || m_rows[position].sample < 0)
        return;
    if (SampleAt(m_rows[position].sample) != nullptr)
        m_data.RemoveSample(m_rows[position].sample);
    m_rows[position].sample = -1;
}

int CTestSheet_Priv::CreateScreenSample(int position, const char* imageName, const std::string* title)
{
    const char* where = "CTestSheet_Priv::CreateScreenSample";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (!InGrid(position))
        return m_handler->SetError(where, -1, "No place for new Screen Sample at index %d (maximum=%d)", position,
                                   m_positions);
    DeleteScreenSample(position);
    int index = -1;
    if (m_data.AddNewSample(&index) != 0)
        return m_handler->AppendError(where, 0, "Error in AddNewSample()");
    m_rows[position].sample = index;
    if (imageName != nullptr &&
        UpdateScreenSampleData(position, imageName, title, -1, 1.0, 1.0) != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateScreenSampleData()");
    return 0;
}

int CTestSheet_Priv::UpdateScreenSampleData(int position, const char* imageName, const std::string* title,
                                            int textPosition, double scaleH, double scaleV)
{
    const char* where = "CTestSheet_Priv::UpdateScreenSampleData";
    CSampleContents_Priv* sample = m_specs && InGrid(position) ? SampleAt(SampleIndexAt(position)) : nullptr;
    if (sample == nullptr)
        return m_handler->SetError(where, 1, "Sample not valid");
    auto fail = [&](const char* message, bool append) {
        const int r = append ? m_handler->AppendError(where, 0, message) : m_handler->SetError(where, -1, "%s", message);
        DeleteScreenSample(position);
        return r;
    };
    CTextCaptionInfo& caption = *sample->TextCaptionInfo();
    caption.ClearLines();
    if (title != nullptr && caption.AddText(*title, true, false) != 0)
        return fail("Error in pSample->TextCaptionInfo.AddText()", true);
    if (imageName != nullptr) {
        if (sample->LoadImageInfo(m_data.GetDataInPath(), imageName, true, GetOutputResolution(), -1) != 0)
            return fail("Error in pSample->LoadImageInfo()", true);
        if (!sample->IsValid())
            std::printf("WARNING: Invalid pattern %s\n", sample->GetImagePath().c_str());
    } else {
        sample->LoadImageInfo(m_data.GetDataInPath(), nullptr, false, GetOutputResolution(), -1);
    }
    if (sample->IsEmptySample())
        return fail("Empty Sample: Image name not specified and no text info", false);
    if (textPosition < 0) {
        if (!UseEqualImageScale(position)) {
            m_rows[position].textPosition = 0;
            sample->SetScale(scaleH, scaleV);
        }
    } else {
        m_rows[position].textPosition = textPosition;
        sample->SetScale(scaleH, scaleV);
    }
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return fail("Error in SetupScreenSamplesLayout()", true);
    return 0;
}

int CTestSheet_Priv::SetScreenSampleScale(int position, double scaleH, double scaleV)
{
    const char* where = "CTestSheet_Priv::SetScreenSampleScale";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, 1, "Cannot load data from empty sample");
    if (!std::isfinite(scaleH) || !std::isfinite(scaleV))
        return m_handler->SetError(where, -1, "Invalid scale: not a number");
    sample->SetScale(scaleH, scaleV);
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::SetScreenSampleTextpos(int position, int textPosition)
{
    const char* where = "CTestSheet_Priv::SetScreenSampleTextpos";
    if (OccupiedSample(position) == nullptr)
        return m_handler->SetError(where, 1, "Cannot load data from empty sample");
    m_rows[position].textPosition = textPosition;
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::SetScreenSampleTitle(int position, const char* title, bool relayout)
{
    const char* where = "CTestSheet_Priv::SetScreenSampleTitle";
    if (!m_specs || !InGrid(position))
        return m_handler->SetError(where, 1, "Sample not valid");
    CSampleContents_Priv* sample = SampleAt(SampleIndexAt(position));
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Invalid Sample");
    CTextCaptionInfo& caption = *sample->TextCaptionInfo();
    caption.TextCaptionInfo_SetDefaults();
    if (title != nullptr && *title != '\0' && caption.AddText(title, true, false) != 0)
        m_handler->AppendError(where, 0, "Error in pSample->TextCaptionInfo.AddText()");
    if (relayout && SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

// ---- Copies, curves and previews ----------------------------------------------------------------

int CTestSheet_Priv::CopyScreenSampleParams(int destination, int source, bool relayout)
{
    const char* where = "CTestSheet_Priv::CopyScreenSampleParams";
    if (!m_specs || !InGrid(destination) || SampleAt(SampleIndexAt(destination)) == nullptr) {
        const std::string none = "<no info>";
        if (CreateScreenSample(destination, nullptr, &none) != 0)
            return m_handler->AppendError(where, 0, "Error in CreateScreenSample()");
    }
    const CSampleContents_Priv* from = OccupiedSample(source);
    if (from == nullptr)
        return m_handler->SetError(where, 1, "Source sample empty");
    CSampleContents_Priv* to = SampleAt(SampleIndexAt(destination));
    if (to->CopySampleParams(from, m_data.GetDataInPath(), GetOutputResolution()) != 0)
        return m_handler->AppendError(where, 0, "Error in pDestSample->CopySampleParams()");
    m_rows[destination].textPosition = m_rows[source].textPosition;
    if (relayout && SetupScreenSamplesLayout(nullptr, false, destination) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::SwapScreenSampleParams(int first, int second, bool keepSource)
{
    const char* where = "CTestSheet_Priv::SwapScreenSampleParams";
    const bool firstEmpty = OccupiedSample(first) == nullptr;
    const bool secondEmpty = OccupiedSample(second) == nullptr;
    if (firstEmpty && secondEmpty)
        return 2;
    if (firstEmpty || secondEmpty) {
        const int from = firstEmpty ? second : first;
        const int to = firstEmpty ? first : second;
        if (CopyScreenSampleParams(to, from, true) != 0)
            return m_handler->AppendError(where, 0, "Error in CopyScreenSampleParams()");
        if (!keepSource)
            DeleteScreenSample(from);
        return 1;
    }
    int tmpIndex = -1;
    if (m_data.AddNewSample(&tmpIndex) != 0)
        return m_handler->AppendError(where, 0, "Error in AddNewSample(tmp)");
    CSampleContents_Priv* tmp = SampleAt(tmpIndex);
    auto done = [&](int result) {
        m_data.RemoveSample(tmpIndex);
        return result;
    };
    if (tmp->CopySampleParams(OccupiedSample(first), m_data.GetDataInPath(), GetOutputResolution()) != 0)
        return done(m_handler->AppendError(where, 0, "Error in pDestSample->CopySampleParams()"));
    const int firstTextPosition = m_rows[first].textPosition;
    if (CopyScreenSampleParams(first, second, false) != 0)
        return done(m_handler->AppendError(where, 0, "Error in CopyScreenSampleParams()"));
    if (SampleAt(SampleIndexAt(second))->CopySampleParams(tmp, m_data.GetDataInPath(), GetOutputResolution()) != 0)
        return done(m_handler->AppendError(where, 0, "Error in pDestSample->CopySampleParams()"));
    m_rows[second].textPosition = firstTextPosition;
    done(0);
    if (SetupScreenSamplesLayout(nullptr, false, first) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

namespace {

// A packed curve value: value / 1000, keep value / 1000 and shape in eight decimal places.
struct PackedCurveValue {
    double value = 0.0;
    double keep = 0.0;
    int shape = 0;
    bool extended = false;
};

PackedCurveValue UnpackCurveValue(double packed, bool maximum)
{
    PackedCurveValue v;
    v.value = packed;
    if (!(packed > 0.0) || !std::isfinite(packed))
        return v;
    const long long m = static_cast<long long>(packed * 1e8 + 0.5);
    const long long a = m / 100000;
    const long long k = m / 100 - a * 1000;
    const long long s = m - (m / 100) * 100;
    if (k <= 0 && s <= 0)
        return v;
    v.extended = true;
    v.value = maximum && a == 999 ? 1.0 : static_cast<double>(a) / 1000.0;
    v.keep = static_cast<double>(k) / 1000.0;
    v.shape = static_cast<int>(s);
    return v;
}

} // namespace

int CTestSheet_Priv::SetSampleCurveInfo(int position, const CorvaneCurveParameters* record)
{
    const char* where = "CTestSheet_Priv::SetSampleCurveInfo";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr || record == nullptr)
        return m_handler->SetError(where, -1, "Invalid Screen Sample Idx");
    *sample->GetCurveInfo() = *record;
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::SetSampleCurveInfo(int position, int apply, int letter, int number, double packedMinimum,
                                        double packedMaximum)
{
    const char* where = "CTestSheet_Priv::SetSampleCurveInfo";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Invalid Screen Sample Idx");
    if (!std::isfinite(packedMinimum) || !std::isfinite(packedMaximum))
        return m_handler->SetError(where, -1, "Invalid curve value: not a number");
    const PackedCurveValue low = UnpackCurveValue(packedMinimum, false);
    const PackedCurveValue high = UnpackCurveValue(packedMaximum, true);
    CorvaneCurveParameters& curve = *sample->GetCurveInfo();
    curve.SetParameters(apply != 0, static_cast<char>(letter), number, low.value, high.value);
    if (low.extended || high.extended)
        curve.SetFlexibleParameters(low.extended ? low.keep : 0.0, low.extended ? low.shape : 0,
                                    high.extended ? high.keep : 0.0, high.extended ? high.shape : 0);
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::CreateSamplePreview(int position, int width, int height, unsigned char** buffer, int* size, int)
{
    const char* where = "CTestSheet_Priv::CreateSamplePreview";
    if (buffer != nullptr)
        *buffer = nullptr;
    if (size != nullptr)
        *size = 0;
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Empty Sample");
    if (buffer == nullptr || size == nullptr)
        return m_handler->SetError(where, -1, "No preview buffer given");
    m_handler->ShowInfo(2, "CTestSheet::CreateSamplePreview(): Preview sample %d, width=%d, height=%d\n", position,
                        width, height);
    if (sample->IsBitmapSample())
        return CreateBMPImagePreview(sample, width, height, buffer, size);
    if (sample->IsPatternScriptSample())
        return 0;
    if (sample->IsContoneSample())
        return CreateCTImagePreview(sample, width, height, buffer, size);
    return m_handler->SetError(where, -1, "Invalid Sample Type");
}

int CTestSheet_Priv::CreateCTImagePreview(CSampleContents_Priv* sample, int width, int height, unsigned char** buffer,
                                          int* size)
{
    const char* where = "CTestSheet_Priv::CreateCTImagePreview";
    *buffer = nullptr;
    *size = 0;
    if (width < 1 || height < 1)
        return m_handler->SetError(where, -1, "Image width or height zero");
    CQN_CTImage image(m_handler, sample, GetOutputResolution());
    if (image.SetupCTData(m_data.GetForceSolid()) != 0)
        return m_handler->AppendError(where, 0, "Error in theCTImage.SetupCTData()");
    const int wi = image.Columns(), hi = image.Rows();
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto* out = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (out == nullptr)
        return m_handler->SetError(where, -1, "Error in malloc CTImageBuffer");
    auto fail = [&](int result) {
        std::free(out);
        return result;
    };
    if (wi <= 0 || hi <= 0)
        return fail(m_handler->SetError(where, -1, "Image width or height zero"));
    double fx = static_cast<double>(width) / wi, fy = static_cast<double>(height) / hi;
    const double sampleRatio = sample->GetScaleH() != 0.0 ? sample->GetScaleV() / sample->GetScaleH() : 1.0;
    const double previewRatio = fy / fx;
    if (sample->GetBoundType() == 2) {
        const double u = sampleRatio / previewRatio;
        if (u > 1.0)
            fx /= u;
        else
            fy *= u;
    }
    m_handler->ShowInfo(2, "Scale h=%.3f, v=%.3f, VHRatio Sample=%.3f Preview=%.3f\n", fx, fy, sampleRatio,
                        previewRatio);
    int lastRow = -1;
    for (int i = 0; i < hi; ++i) {
        const int target = std::min(height - 1, static_cast<int>(std::floor(fy * i)));
        if (target <= lastRow)
            continue;
        if (image.GetNextImageRow(i) != 0)
            return fail(m_handler->AppendError(where, 0, "Error in theCTImage.GetNextImageRow()"));
        const std::vector<unsigned char>& line = image.LineBuffer();
        const std::vector<unsigned char>& solid = image.SolidLineBuffer();
        if (line.size() < static_cast<std::size_t>(wi))
            return fail(m_handler->SetError(where, -1, "Error in malloc CTImageLineBuffer"));
        unsigned char* row = out + static_cast<std::size_t>(lastRow + 1) * width;
        int lastColumn = -1;
        for (int e = 0; e < wi; ++e) {
            const int to = std::min(width - 1, static_cast<int>(std::floor(fx * e)));
            unsigned char value = line[static_cast<std::size_t>(e)];
            if (solid.size() > static_cast<std::size_t>(e))
                value = static_cast<unsigned char>(value | solid[static_cast<std::size_t>(e)]);
            for (int c = lastColumn + 1; c <= to; ++c)
                row[c] = value;
            lastColumn = std::max(lastColumn, to);
        }
        // Rows skipped up to the target repeat the row just written.
        for (int r = lastRow + 2; r <= target; ++r)
            std::memcpy(out + static_cast<std::size_t>(r) * width, row, static_cast<std::size_t>(width));
        lastRow = target;
    }
    *buffer = out;
    *size = static_cast<int>(bytes);
    return 0;
}

int CTestSheet_Priv::CreateBMPImagePreview(CSampleContents_Priv* sample, int width, int height, unsigned char** buffer,
                                           int* size)
{
    const char* where = "CTestSheet_Priv::CreateBMPImagePreview";
    *buffer = nullptr;
    *size = 0;
    if (width < 1 || height < 1)
        return m_handler->SetError(where, -1, "Image width or height zero");
    CQN_BMPFileImage image(m_handler, sample, GetOutputResolution());
    if (image.CreateBMPData() != 0)
        return m_handler->AppendError(where, 0, "Error in theBMPFileImage.CreateBMPData()");
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto* out = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (out == nullptr)
        return m_handler->SetError(where, -1, "Error in malloc ImagePreviewBuffer");
    const int wp = image.Columns(), hp = image.Rows();
    const int rowLength = CQN_BMPImage::StoredRowLength(wp);
    if (rowLength <= 0 || wp <= 0 || hp <= 0) {
        std::free(out);
        return m_handler->SetError(where, -1, "BMP Error: empty");
    }
    const unsigned char* picture = image.Picture();
    if (picture == nullptr) {
        std::free(out);
        return m_handler->SetError(where, -1, "BMP Error: empty data buffer");
    }
    const bool mirrorH = sample->GetMirrorH() != 0, mirrorV = sample->GetMirrorV() != 0;
    for (int y = 0; y < height; ++y) {
        const int r = y % hp;
        // Stored rows run bottom up: the top row is the last stored one unless mirrored.
        const unsigned char* row = picture + static_cast<std::size_t>(mirrorV ? r : hp - 1 - r) * rowLength;
        unsigned char* dst = out + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const int c = x % wp;
            // Mirrored: column c shows column wp - 1 - c, also for widths that are not whole bytes.
            const int s = mirrorH ? wp - c - 1 : c;
            dst[x] = (row[s / 8] & (0x80u >> (s % 8))) != 0 ? 255 : 0;
        }
    }
    *buffer = out;
    *size = static_cast<int>(bytes);
    return 0;
}

// ---- Screens, image names and sizes ------------------------------------------------------------

int CTestSheet_Priv::LoadScreenSample(int position, ScrResMgr* manager, screntry* entry)
{
    const char* where = "CTestSheet_Priv::LoadScreenSample";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr || entry == nullptr)
        return m_handler->SetError(where, 1, "Cannot load data from empty sample");
    if (sample->SampleParamsToScrResMgr(manager, *entry, GetOutputResolution()) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->SampleParamsToScrResMgr()");
    return 0;
}

int CTestSheet_Priv::SetScreenSampleBasicScreen(int position, const char* dotCode, double angle, double ruling,
                                                ScrResMgr* manager)
{
    const char* where = "CTestSheet_Priv::SetScreenSampleBasicScreen";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return 0;
    if (!std::isfinite(angle) || !std::isfinite(ruling))
        return m_handler->SetError(where, -1, "Invalid angle or ruling: not a number");
    CScrselBasicParams* basic = sample->GetBasicParams();
    if (dotCode != nullptr && *dotCode != '\0')
        std::snprintf(basic->dot, sizeof basic->dot, "%.63s", dotCode);
    if (manager == nullptr) {
        if (angle >= 0.0 && ruling > 0.0) {
            basic->angle = angle;
            basic->ruling = ruling;
        }
        return 0;
    }
    if (sample->SetBasicParams(manager, angle, ruling) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->SetBasicParams()");
    return 0;
}

int CTestSheet_Priv::SetScreenSampleScreen(int position, double angle, double ruling, ScrResMgr* manager)
{
    const char* where = "CTestSheet_Priv::SetScreenSampleScreen";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (!InGrid(position))
        return m_handler->SetError(where, -1, "No place for new Screen Sample at index %d (maximum=%d)", position,
                                   m_positions);
    if (!std::isfinite(angle) || !std::isfinite(ruling))
        return m_handler->SetError(where, -1, "Invalid angle or ruling: not a number");
    if (SampleAt(SampleIndexAt(position)) == nullptr) {
        int index = -1;
        if (m_data.AddNewSample(&index) != 0)
            return m_handler->AppendError(where, 0, "Error in AddNewSample()");
        m_rows[position].sample = index;
    }
    if (manager == nullptr)
        return 0;
    CSampleContents_Priv* sample = SampleAt(SampleIndexAt(position));
    if (sample->SetBasicParams(manager, angle, ruling) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->SetBasicParams()");
    if (sample->SetPatternParams(manager) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->SetPatternParams()");
    return 0;
}

int CTestSheet_Priv::ReplacePatternFilename_AtSameSize(int position, const char* imageName, bool keepAspect)
{
    const char* where = "CTestSheet_Priv::ReplacePatternFilename_AtSameSize";
    CSampleContents_Priv* sample = m_specs && InGrid(position) ? SampleAt(SampleIndexAt(position)) : nullptr;
    if (sample == nullptr)
        return m_handler->SetError(where, 1, "Sample not valid");
    const double resolution = GetOutputResolution();
    int px = 0, py = 0;
    double w0 = 0.0, h0 = 0.0, w1 = 0.0, h1 = 0.0;
    sample->GetImageSize(resolution, &px, &py, &w0, &h0);
    const double sH = sample->GetScaleH(), sV = sample->GetScaleV();
    if (sample->LoadImageInfo(m_data.GetDataInPath(), imageName, true, resolution, -1) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->LoadImageInfo()");
    sample->GetImageSize(resolution, &px, &py, &w1, &h1);
    if (w1 > 0.0 && h1 > 0.0) {
        double h = w0 * sH / w1, v = h0 * sV / h1;
        if (keepAspect)
            h = v = std::min(h, v);
        sample->SetScale(h, v);
    }
    return 0;
}

int CTestSheet_Priv::SetPatternFilename(int position, const char* imageName)
{
    const char* where = "CTestSheet_Priv::SetPatternFilename";
    CSampleContents_Priv* sample = m_specs && InGrid(position) ? SampleAt(SampleIndexAt(position)) : nullptr;
    if (sample == nullptr)
        return m_handler->SetError(where, 1, "Sample not valid");
    if (sample->LoadImageInfo(m_data.GetDataInPath(), imageName, true, GetOutputResolution(), -1) != 0)
        return m_handler->AppendError(where, 0, "Error in pSample->LoadImageInfo()");
    if (!sample->IsValid())
        return m_handler->SetError(where, -1, "Invalid Pattern %s", sample->GetImagePath().c_str());
    if (sample->IsEmptySample())
        return m_handler->SetError(where, -1, "Image name not specified and no text info");
    if (!UseEqualImageScale(position)) {
        m_rows[position].textPosition = 0;
        sample->SetScale(1.0, 1.0);
    }
    if (SetupScreenSamplesLayout(nullptr, false, position) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::SetSampleContentsEffectParameters(int position, const void* parameters)
{
    const char* where = "CTestSheet_Priv::SetSampleContentsEffectParameters";
    CSampleContents_Priv* sample = OccupiedSample(position);
    if (sample == nullptr)
        return m_handler->SetError(where, -1, "Invalid sample index");
    // A value the effects cannot use (not finite, or too large for the integers they make of it)
    // is refused as the sample topics refuse it; the sample keeps its effects.
    if (parameters != nullptr) {
        CEffectGroup check(static_cast<const scrparams*>(parameters), nullptr);
        if (check.RefuseUnusableValues(where) != 0)
            return m_handler->SetError(where, check, 0);
    }
    return sample->GetPerforationParams()->SetPatternParams_FromScrparams(parameters);
}

int CTestSheet_Priv::GetImageSizeInfo(const char* imageName, double resolution, int* widthPixels, int* heightPixels,
                                      double* widthMm, double* heightMm)
{
    const char* where = "CTestSheet_Priv::GetImageSizeInfo";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (!std::isfinite(resolution) || !(resolution > 0.0))
        return m_handler->SetError(where, -1, "Invalid resolution");
    CSampleContents_Priv sample(m_handler, "");
    sample.SetDefaults();
    if (sample.LoadImageInfo(m_data.GetDataInPath(), imageName, true, resolution, -1) != 0)
        return m_handler->AppendError(where, 0, "Error in theImageSample.LoadImageInfo()");
    sample.GetImageSize(resolution, widthPixels, heightPixels, widthMm, heightMm);
    return 0;
}

int CTestSheet_Priv::SetAllScreenSamplesScreen(const char* dotCode, double angle, double ruling, double rulingOffset,
                                               double rulingResolution, const char* curveSpec)
{
    const char* where = "CTestSheet_Priv::SetAllScreenSamplesScreen";
    if (!std::isfinite(angle) || !std::isfinite(ruling) || !std::isfinite(rulingOffset) ||
        !std::isfinite(rulingResolution))
        return m_handler->SetError(where, -1, "Invalid screen value: not a number");
    if (rulingResolution <= 1.0)
        rulingResolution = GetOutputResolution();
    char letter = 'C';
    int number = 50;
    double minimum = 0.0, maximum = 1.0;
    int flags = 1;
    bool applyCurve = false;
    if (curveSpec != nullptr && *curveSpec != '\0') {
        std::string text = curveSpec;
        char* fields[5] = {};
        const int n = sepstr(&text[0], 0, fields, 5);
        if (n >= 2) {
            applyCurve = true;
            letter = fields[0][0];
            number = static_cast<int>(NumberText::atof(fields[1]));
            if (n >= 3)
                minimum = NumberText::atof(fields[2]);
            if (n >= 4)
                maximum = NumberText::atof(fields[3]);
            if (n >= 5)
                flags = static_cast<int>(NumberText::atof(fields[4]));
        }
    }
    for (int position = 0; position < m_positions && position < kMaxPositions; ++position) {
        CSampleContents_Priv* sample = OccupiedSample(position);
        if (sample == nullptr)
            continue;
        CScrselBasicParams* basic = sample->GetBasicParams();
        if (dotCode != nullptr && *dotCode != '\0')
            std::snprintf(basic->dot, sizeof basic->dot, "%.63s", dotCode);
        if (angle >= 0.0)
            basic->angle = angle;
        if (ruling >= 0.0)
            basic->ruling = ruling * 4000.0 / rulingResolution;
        if (std::fabs(rulingOffset) > 0.1)
            basic->ruling += rulingOffset;
        if (applyCurve) {
            CorvaneCurveParameters& curve = *sample->GetCurveInfo();
            const bool perforated = sample->GetPerforationParams()->IsPerforated();
            const bool selected = ((flags & 1) != 0 && !perforated) || ((flags & 2) != 0 && perforated) ||
                                  ((flags & 4) != 0 && curve.defined);
            if (selected) {
                if ((flags & 8) != 0 && curve.defined)
                    curve.SetParameters(true, curve.letter, curve.number, curve.minimum + minimum, curve.maximum);
                else
                    curve.SetParameters(true, letter, number, minimum, maximum);
            }
        }
        UpdateAutoTexts(position);
    }
    return 0;
}
