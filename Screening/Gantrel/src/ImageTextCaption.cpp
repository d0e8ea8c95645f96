// CQN_TXTCAPImage: a text sample or the caption of an image sample, drawn into a canvas.
#include "Image.h"

#include "SampleContents_Priv.h"
#include "TextCaptionInfo.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cstdio>
#include <string>

CQN_TXTCAPImage::CQN_TXTCAPImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution)
    : CQN_BMPImage(handler, sample, resolution), CQN_MemDC(handler, sample, resolution)
{
    m_kind = kTextCaption;
}

CQN_TXTCAPImage::~CQN_TXTCAPImage() = default;

// A caption never stops its sample: one the drawing layer cannot draw is left out, its sample is
// made, and the warning says whether the caption is too large (a character height above the
// layer's largest font) or too long for its place (no pixel of height, or a canvas beyond 2 GiB).
int CQN_TXTCAPImage::LeaveOut(const char* why)
{
    m_bound.Set(0, 0, 0, 0);
    m_columns = m_rows = 0;
    const char* where = "CQN_TXTCAPImage::AdjustImageBound";
    const std::string text =
        NumberText::format("Caption of sample %d %s: the sample is made without it", SampleNumber(), why);
    if (m_errorHandler->InError())
        m_errorHandler->Error2Warning(where, 0, text.c_str());
    else
        m_errorHandler->SetWarning(where, 0, "%s", text.c_str());
    return 0;
}

int CQN_TXTCAPImage::AdjustImageBound()
{
    if (CQN_BMPImage::m_sample == nullptr)
        return 0;
    const CTextCaptionInfo* text = CQN_BMPImage::m_sample->TextCaptionInfo();
    const int pixels = CTextCaptionInfo::MmToPixels(text->GetCharHeight_mm(), m_outputResolution);
    if (text->HasLines() && pixels > kMaxCharPixels) {
        const std::string why =
            NumberText::format("is too large (characters of %d pixels, at most %d)", pixels, kMaxCharPixels);
        return LeaveOut(why.c_str());
    }
    if (text->HasLines() && pixels < 1)
        return LeaveOut("is too long for its place (characters of less than one pixel)");
    if (CreateDrawingContext() != 0 || CalculateTextSize(&m_textWidth, &m_textHeight) != 0)
        return LeaveOut("cannot be drawn");
    m_columns = m_textWidth;
    m_rows = m_textHeight;
    if (m_textWidth == 0 || m_textHeight == 0) {
        std::printf("WARNING: Text too small\n");
        m_bound.Set(0, 0, 0, 0);
        return 0;
    }
    if (!CanvasFits(m_textWidth, m_textHeight))
        return LeaveOut("is too long (its canvas would pass 2 GiB)");
    if (CQN_BMPImage::m_sample->IsTextSample())
        return 0;
    m_fitType = 0;
    m_scaleH = m_scaleV = 1.0;
    const CTextCaptionInfo* caption = CQN_BMPImage::m_sample->TextCaptionInfo();
    int w = m_textWidth, h = m_textHeight;
    if (caption->GetRotationQuarter() % 2 == 1)
        std::swap(w, h);
    const int hOffset = CTextCaptionInfo::MmToPixels(caption->GetHBoundOffset_mm(), m_outputResolution);
    const int vOffset = CTextCaptionInfo::MmToPixels(caption->GetVBoundOffset_mm(), m_outputResolution);
    if (hOffset > 0)
        m_bound.SetX(m_bound.right + hOffset, m_bound.right + hOffset + w);
    else if (hOffset < 0)
        m_bound.SetX(m_bound.left + hOffset - w, m_bound.left + hOffset);
    if (vOffset > 0)
        m_bound.SetY(m_bound.top + vOffset, m_bound.top + vOffset + h);
    else if (vOffset < 0)
        m_bound.SetY(m_bound.bottom + vOffset - h, m_bound.bottom + vOffset);
    m_bound.Normalise();
    return 0;
}

int CQN_TXTCAPImage::CreateBMPData()
{
    unsigned char* pixels = nullptr;
    CreateDrawingContext();
    if (CreateBMPCanvas(m_bound.Width(), m_bound.Height(), &pixels) != 0)
        return m_errorHandler->AppendError("CQN_TXTCAPImage::CreateBMPData", 0, "Error in CreateBMPCanvas()");
    m_picture = pixels;
    m_columns = m_bound.Width();
    m_rows = m_bound.Height();
    return 0;
}

int CQN_TXTCAPImage::FreeBMPData()
{
    DeleteCanvas();
    m_picture = nullptr;
    return 0;
}

int CQN_TXTCAPImage::GDIPaintSpecific(int width, int height)
{
    const char* where = "CQN_TXTCAPImage::GDIPaintSpecific";
    CQN_Rect rect;
    if (RotateMemDC(width, height, m_textWidth, &rect) != 0)
        return m_errorHandler->AppendError(where, 0, "Error in RotateMemDC(");
    int w = 0, h = 0;
    if (PaintText(false, rect, &w, &h) != 0)
        return m_errorHandler->AppendError(where, -1, "Error in PaintText()");
    return 0;
}
