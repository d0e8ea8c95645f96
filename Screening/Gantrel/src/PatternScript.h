// CQN_MetaFileImage: a pattern script (".MET") drawn as a chart of line-screen blocks into a
// canvas the size of its bound; its rows are then copied like any bitmap picture.
#pragma once

#include "Image.h"

class CQN_MetaFileImage : public CQN_BMPImage, public CQN_MemDC {
public:
    CQN_MetaFileImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    ~CQN_MetaFileImage() override;

    int LoadMetaFileInfo();
    int CreateBMPData() override;
    int FreeBMPData() override;
    int GDIPaintCallback(int, int) override { return DoFillPatterns(); }
    int DoFillPatterns();
    // One block at (left, top) of the current block size with the current angle, ruling and
    // intensity; out: what was drawn.
    int CreateLineFilledRectangle(int left, int top, int accurateAngle, int accurateRuling, int accuracyIntensity,
                                  double* usedAngle, double* usedRuling, double* usedIntensity);

    Gantrel::MetScript& Script() { return m_script; }
    // The block size in pixels and the current values (set by the chart, or by a caller before
    // CreateLineFilledRectangle).
    void SetBlock(int width, int height) { m_blockWidth = width; m_blockHeight = height; }
    void SetCurrent(double angle, double ruling, double intensity)
    {
        m_angle = angle;
        m_ruling = ruling;
        m_intensity = intensity;
    }
    int BlockWidth() const { return m_blockWidth; }
    int BlockHeight() const { return m_blockHeight; }
    int HeaderHeight() const { return m_headerHeight; }
    double Resolution() const { return m_outputResolution; }

    // The dash generator: x -> x * 214013 + 2531011, bits 16 to 30 returned.
    static int NextRandom(std::uint32_t& state);

private:
    Gantrel::MetScript m_script;
    double m_blockWidthMm = 0.0, m_blockHeightMm = 0.0;
    int m_blockWidth = 0, m_blockHeight = 0;
    int m_headerHeight = 0;
    double m_angle = 0.0, m_ruling = 1.0, m_intensity = 0.0;
};
