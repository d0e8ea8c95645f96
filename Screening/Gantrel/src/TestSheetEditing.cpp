// Editing single grid samples: creating, filling, deleting, scaling and titling them. The
// remaining edits and the previews report that they are not available in this build.
#include "TestSheet_Priv.h"

#include "SampleContents_Priv.h"

#include <Dottavel/ErrorHandler.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kNotAvailable = "Not available in this build";

} // namespace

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

// ---- Not available in this build ------------------------------------------------------------------

int CTestSheet_Priv::LoadScreenSample(int, ScrResMgr*, screntry*)
{
    return m_handler->SetError("CTestSheet_Priv::LoadScreenSample", -1, kNotAvailable);
}

int CTestSheet_Priv::CopyScreenSampleParams(int, int, bool)
{
    return m_handler->SetError("CTestSheet_Priv::CopyScreenSampleParams", -1, kNotAvailable);
}

int CTestSheet_Priv::SwapScreenSampleParams(int, int, bool)
{
    return m_handler->SetError("CTestSheet_Priv::SwapScreenSampleParams", -1, kNotAvailable);
}

int CTestSheet_Priv::SetScreenSampleBasicScreen(int, const char*, double, double, ScrResMgr*)
{
    return m_handler->SetError("CTestSheet_Priv::SetScreenSampleBasicScreen", -1, kNotAvailable);
}

int CTestSheet_Priv::SetScreenSampleScreen(int, double, double, ScrResMgr*)
{
    return m_handler->SetError("CTestSheet_Priv::SetScreenSampleScreen", -1, kNotAvailable);
}

int CTestSheet_Priv::ReplacePatternFilename_AtSameSize(int, const char*, bool)
{
    return m_handler->SetError("CTestSheet_Priv::ReplacePatternFilename_AtSameSize", -1, kNotAvailable);
}

int CTestSheet_Priv::SetPatternFilename(int, const char*)
{
    return m_handler->SetError("CTestSheet_Priv::SetPatternFilename", -1, kNotAvailable);
}

int CTestSheet_Priv::SetSampleCurveInfo(int, const CorvaneCurveParameters*)
{
    return m_handler->SetError("CTestSheet_Priv::SetSampleCurveInfo", -1, kNotAvailable);
}

int CTestSheet_Priv::SetSampleCurveInfo(int, int, int, int, double, double)
{
    return m_handler->SetError("CTestSheet_Priv::SetSampleCurveInfo", -1, kNotAvailable);
}

int CTestSheet_Priv::CreateSamplePreview(int, int, int, unsigned char** buffer, int* size, int)
{
    if (buffer != nullptr)
        *buffer = nullptr;
    if (size != nullptr)
        *size = 0;
    return m_handler->SetError("CTestSheet_Priv::CreateSamplePreview", -1, kNotAvailable);
}

int CTestSheet_Priv::SetSampleContentsEffectParameters(int, const void*)
{
    return m_handler->SetError("CTestSheet_Priv::SetSampleContentsEffectParameters", -1, kNotAvailable);
}

int CTestSheet_Priv::GetImageSizeInfo(const char*, double, int*, int*, double*, double*)
{
    return m_handler->SetError("CTestSheet_Priv::GetImageSizeInfo", -1, kNotAvailable);
}

int CTestSheet_Priv::SetAllScreenSamplesScreen(const char*, double, double, double, double, const char*)
{
    return m_handler->SetError("CTestSheet_Priv::SetAllScreenSamplesScreen", -1, kNotAvailable);
}
