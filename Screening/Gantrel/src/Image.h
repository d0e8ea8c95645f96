// CQN_Image: one sample of the sheet turned into 1-bit rows of the sheet bitmap, with its row
// output loop, and its kinds: CQN_CTImage (a contone file screened by the soft-screening kernel)
// and CQN_BMPImage, the base of the kinds that first make a 1-bit picture and then copy, scale,
// tile or mirror its rows: CQN_BMPFileImage (a 1-bit BMP file), CQN_TXTCAPImage (a text sample
// or a caption) and CQN_MetaFileImage (a pattern script, PatternScript.h).
#pragma once

#include "ImageBound.h"
#include "ImageHeaders.h"
#include "MemDC.h"
#include "SoftScreener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQN_ErrorHandler;
class CQN_FileMapping;
class CSampleContents_Priv;
struct fdbtyp;
struct ct_reader;

class CQN_Image {
public:
    enum Kind { kPlainBitmap = 0, kContone = 1, kTextCaption = 2, kBitmapFile = 3, kPatternScript = 4 };

    CQN_Image(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    virtual ~CQN_Image();
    CQN_Image(const CQN_Image&) = delete;
    CQN_Image& operator=(const CQN_Image&) = delete;

    int OutputImage(int rowLength, CQN_FileMapping* sheet, int jobWidth, int jobHeight, int perforatedSolid);

    virtual int SetupImgBoundary(int jobWidth, int jobHeight, bool clip);
    virtual int LoadScreen() { return 0; }
    virtual int UnloadScreen() { return 0; }
    virtual int LoadImage(int perforatedSolid) = 0;
    virtual int UnloadImage() = 0;
    virtual int GetNextImageRow(int pictureRow) = 0;
    virtual int PaintImageRow(softscr_row& row, int outputRow) = 0;

    int SetupScaleFactor();
    int SendOutputToBuffer(int rowLength, CQN_FileMapping* sheet);

    // The sample's sorted index, -1 without sample contents.
    int SampleNumber() const;
    int GetKind() const { return m_kind; }
    const CQN_Bound& GetBound() const { return m_bound; }
    void SetTilingFlags(int flags) { m_tilingFlags = flags; }
    int GetTilingFlags() const { return m_tilingFlags; }
    bool IsScaling() const { return m_scaling; }
    double RowsFactor() const { return m_rowsFactor; }
    double ColumnsFactor() const { return m_columnsFactor; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    CSampleContents_Priv* Sample() const { return m_sample; }

protected:
    CQN_ErrorHandler* m_errorHandler;
    int m_fitType = 0;
    CQN_Bound m_bound;
    CSampleContents_Priv* m_sample;
    int m_kind = kPlainBitmap;
    bool m_scaling = false;
    int m_tilingFlags = 0;
    double m_scaleH = 1.0, m_scaleV = 1.0;
    double m_outputResolution;
    int m_jobWidth = 0, m_jobHeight = 0;
    int m_columns = 0, m_rows = 0;
    double m_imageResolution = -1.0;
    double m_rowsFactor = 1.0, m_columnsFactor = 1.0;
    int m_currentRow = -1;
};

class CQN_BMPImage : public CQN_Image {
public:
    CQN_BMPImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    ~CQN_BMPImage() override;

    int SetupImgBoundary(int jobWidth, int jobHeight, bool clip) override;
    int LoadImage(int perforatedSolid) override;
    int UnloadImage() override;
    int GetNextImageRow(int pictureRow) override;
    int PaintImageRow(softscr_row& row, int outputRow) override;
    virtual int PreparePainting(int) { return 0; }
    virtual int CreateBMPData() = 0;
    virtual int FreeBMPData() { return 0; }

    int LineLength() const { return m_lineLength; }
    int FirstByte() const { return m_firstByte; }
    const std::vector<unsigned char>& LineBuffer() const { return m_lineBuffer; }
    // The picture's stored rows, bottom up, most significant bit first (null before its data).
    const unsigned char* Picture() const { return m_picture; }
    static int StoredRowLength(int columns) { return static_cast<int>((static_cast<long long>(columns) + 31) / 32 * 4); }

protected:
    unsigned char m_info[Gantrel::BmpHeader::kInfoSize] = {};
    int m_firstByte = 0;
    int m_lineLength = 0;
    std::vector<unsigned char> m_lineBuffer;
    const unsigned char* m_storedRow = nullptr;
    int m_bitPhase = 0;
    const unsigned char* m_picture = nullptr; // bottom-up rows, most significant bit first
};

class CQN_BMPFileImage : public CQN_BMPImage {
public:
    CQN_BMPFileImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    ~CQN_BMPFileImage() override;
    int CreateBMPData() override;
    int FreeBMPData() override;

private:
    int LoadBMPFile(const Gantrel::BmpHeader& header, std::uint32_t size);
    std::vector<unsigned char> m_pictureData;
};

class CQN_TXTCAPImage : public CQN_BMPImage, public CQN_MemDC {
public:
    CQN_TXTCAPImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    ~CQN_TXTCAPImage() override;
    int PreparePainting(int) override { return AdjustImageBound(); }
    int CreateBMPData() override;
    int FreeBMPData() override;
    int GDIPaintCallback(int width, int height) override { return GDIPaintSpecific(width, height); }
    int AdjustImageBound();
    int LeaveOut(const char* why);
    int GDIPaintSpecific(int width, int height);

private:
    int m_textWidth = 0;
    int m_textHeight = 0;
};

class CQN_CTImage : public CQN_Image {
public:
    CQN_CTImage(CQN_ErrorHandler* handler, CSampleContents_Priv* sample, double resolution);
    ~CQN_CTImage() override;

    int LoadScreen() override;
    int UnloadScreen() override;
    int LoadImage(int perforatedSolid) override;
    int UnloadImage() override;
    int GetNextImageRow(int pictureRow) override;
    int PaintImageRow(softscr_row& row, int outputRow) override;

    int SetupCTData(int perforatedSolid);
    int GetCTFileHeader();
    // Takes over a screen made elsewhere (its maker and description), instead of LoadScreen
    // building one from the screen resource manager.
    void UseScreen(std::unique_ptr<CQN_CreateSCRDES> maker, screen_descr* descr);
    int PaintWidth() const { return m_paintWidth; }
    const Gantrel::CtHeader& Header() const { return m_header; }
    // The last row read by GetNextImageRow and its solid channel (empty without one).
    const std::vector<unsigned char>& LineBuffer() const { return m_lineBuffer; }
    const std::vector<unsigned char>& SolidLineBuffer() const { return m_solidLineBuffer; }

private:
    std::unique_ptr<CQN_CreateSCRDES> m_maker;
    screen_descr* m_screen = nullptr;
    fdbtyp* m_file = nullptr;
    ct_reader* m_reader = nullptr;
    Gantrel::CtHeader m_header;
    bool m_headerRead = false;
    std::unique_ptr<softscr_layer> m_layer;
    std::unique_ptr<softscr_layer> m_solidLayer;
    int m_firstChannelRow = 0;
    int m_solidRow = -1;
    std::vector<unsigned char> m_lineBuffer;
    std::vector<unsigned char> m_solidLineBuffer;
    int m_paintWidth = 0;
};
