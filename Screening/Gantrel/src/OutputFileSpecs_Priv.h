// The output descriptions of a test sheet: the general part (format, names, size, resolution,
// exposure flags) and its TIFF and LEN kinds with their options and ".TSD" items.
#pragma once

#include <Gantrel/OutputFileSpecs.h>

#include "ScreenStatistics.h"

#include <Tollomir/StaleTempFiles.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQN_ErrorHandler;
struct rdb_db;
struct fdbtyp;
struct TIFFWR_Writer;
struct LEN_FILE;

class COutputFileSpecs_Priv : public COutputFileSpecs {
public:
    explicit COutputFileSpecs_Priv(CQN_ErrorHandler* handler);
    ~COutputFileSpecs_Priv() override;

    int GetOutputFormat() const override { return m_format; }
    int GetVersionedOutputFileName(char* out) const override;
    const char* GetOutputFileName() const override { return m_fullPath.c_str(); }
    double GetResolution() const override { return m_resolution; }
    double GetWidth_mm() const override { return m_width; }
    double GetHeight_mm() const override { return m_height; }
    int GetReverseExposure() const override { return m_reverseExposure; }
    int GetMirror() const override { return m_mirror; }
    int GetJobRotation() const override { return m_jobRotation; }

    virtual int SetDefaults();
    virtual int Reserved() { return 0; }
    virtual int TSDRead_OutputInfo(rdb_db* db, const char* topic, void* value);
    virtual int TSDWrite_OutputInfo(rdb_db* db, int fileId, const char* topic);
    virtual std::string DumpText(const char* prefix) const;
    void Dump(const char* prefix) const;
    virtual int InitOutputFile() = 0;
    virtual int WriteRow(const std::uint32_t* row) = 0;
    virtual int FinishOutputFile() = 0;

    int SetOutputFileName(const char* folder, const char* name);
    int SetFullOutputFileName(const char* path, bool versioned);
    // Fails, storing nothing, with code 1 "Invalid Width or Height" for a size that is not a finite
    // number above 0 or whose pixels at the resolution are fewer than 1 or more than
    // kMaxSheetPixels, 2 "Invalid Resolution" for a resolution that is not a finite number above
    // 0, 3 "Invalid Job Rotation" for a job rotation outside 0 to 3 quarter turns (a turn the
    // generator does not make, which would leave the sheet unturned); otherwise all six values are
    // stored. The ".TSD" reader refuses the same values with the same codes and texts.
    int SetGeneralOutputFileSpecs(double width, double height, double resolution, int jobRotation, int mirror,
                                  int reverseExposure);
    static constexpr int kMaxSheetPixels = 1 << 24;
    enum GeneralValueCheck { kGeneralValuesOk = 0, kInvalidSize = 1, kInvalidResolution = 2, kInvalidJobRotation = 3 };
    // The text of a check's code ("" for kGeneralValuesOk).
    static const char* GeneralValueText(int check);
    static int CheckResolution(double resolution);
    static int CheckSize(double mm, double resolution);
    static int CheckJobRotation(int rotation);

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetOutputFolder() const { return m_folder; }
    int GetWidthPixels() const;
    int GetHeightPixels() const;
    bool IsComplete() const;
    std::uint16_t ReverseBits(std::uint16_t value) const { return m_bitReversal[value]; }
    // The first free versioned name of folder + name + type: its full path and the count.
    static int VersionedName(const std::string& folder, const std::string& name, const std::string& type,
                             std::string& path);
    // Mirrors the first pixels of row in place, the mirrored pixels starting at pixel 0. Returns 0.
    int mirror_buf(std::uint32_t* row, int pixels) const;
    // The temporary file the open output is written to ("" when none).
    const std::string& GetTemporaryPath() const { return m_temporary.Path(); }
    // Marks the open output as failed: FinishOutputFile then removes it instead of keeping it.
    void MarkOutputFailed() { m_outputFailed = true; }

protected:
    // Output goes to a temporary file in the output folder (made when missing) that the temporary
    // creator made exclusively and that is written only through its descriptor, moved over the
    // target only when the whole file was written: an older output stays intact otherwise.
    int BeginTemporaryOutput(const char* where);
    int CommitTemporaryOutput(const char* where);
    void DiscardTemporaryOutput();

    Tollomir::TemporaryEntry m_temporary;
    bool m_outputFailed = false;
    CQN_ErrorHandler* m_handler;
    std::string m_fileName;
    std::string m_folder;
    std::string m_fullPath;
    int m_format = 0;
    double m_resolution = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    int m_reverseExposure = 0;
    int m_mirror = 0;
    int m_jobRotation = 0;
    std::vector<std::uint16_t> m_bitReversal;
};

class CTIFFOutputFileSpecs_Priv : public COutputFileSpecs_Priv, public CTIFFOutputFileSpecs {
public:
    explicit CTIFFOutputFileSpecs_Priv(CQN_ErrorHandler* handler);
    ~CTIFFOutputFileSpecs_Priv() override;

    int SetTIFFParams(int bigEndian, int compression, int stripSize, int padding) override;
    int GetPaddingType() const override { return m_padding; }
    int GetCompression() const override { return m_compression; }
    int GetBigEndian() const override { return m_bigEndian; }
    int GetStripSize() const override { return m_stripSize; }

    int SetDefaults() override;
    int TSDRead_OutputInfo(rdb_db* db, const char* topic, void* value) override;
    int TSDWrite_OutputInfo(rdb_db* db, int fileId, const char* topic) override;
    std::string DumpText(const char* prefix) const override;
    int InitOutputFile() override;
    int WriteRow(const std::uint32_t* row) override;
    int FinishOutputFile() override;

    int init_tiff(const char* xmp, int xmpLength);
    // The run ends of the prepared row (the position after each run); their count, or -5.
    int encode_runlength(const std::uint32_t* row);
    const std::vector<int>& GetRunEnds() const { return m_runs; }
    int GetRowWidth() const { return m_rowWidth; }
    int GetPadPixels() const { return m_padPixels; }

    // File access of the TIFF writer through Cadrillo; the user data is the description.
    static long tiff_create(void* user, const char* path);
    static long tiff_lseek(void* user, long handle, long offset, int origin);
    static long tiff_write(void* user, long handle, const void* data, long length);
    static int tiff_close(void* user, long handle);
    static void tiff_warning(void* user, const char* file, const char* text);
    static void tiff_errmesg(void* user, const char* file, const char* module, int line, const char* text);

private:
    void EndWriter(bool check);
    // Records a failure of the file callbacks or of the TIFF library: the first of one output's
    // failures opens the error, later ones are appended, so that the first cause stays in front.
    void RecordWriterFailure(const char* where, const std::string& text);
    // text with the system's cause and the output's path; a cause of 0 is a write that came short,
    // or, for a call that transfers nothing, no cause at all (the path alone).
    std::string SystemFailure(const char* text, int cause, bool transfer) const;

    int m_compression = kTIFFCOMPR_CCITT4;
    int m_padding = kTIFFPAD_NONE;
    int m_stripSize = 4096;
    int m_bigEndian = 0;

    TIFFWR_Writer* m_hTIFF = nullptr;
    fdbtyp* m_fd = nullptr;
    bool m_writerError = false;
    std::string m_path;
    double m_outResolution = 0.0;
    int m_rowWidth = 0;
    int m_heightPixels = 0;
    int m_padPixels = 0;
    int m_compressionCode = 1;
    std::vector<int> m_runs;
    std::vector<std::uint32_t> m_work;
    std::vector<unsigned char> m_bytes;
    std::array<unsigned char, 256> m_trailingZeros{};
};

class CLENOutputFileSpecs_Priv : public COutputFileSpecs_Priv, public CLENOutputFileSpecs {
public:
    explicit CLENOutputFileSpecs_Priv(CQN_ErrorHandler* handler);
    ~CLENOutputFileSpecs_Priv() override;

    int SetLENParams(int bigEndian, int destination, int type, int compression) override;
    int GetDestination() const override { return m_destination; }
    int GetType() const override { return m_type; }
    int GetCompression() const override { return m_compression; }
    int GetBigEndian() const override { return m_bigEndian; }

    int SetDefaults() override;
    int TSDRead_OutputInfo(rdb_db* db, const char* topic, void* value) override;
    int TSDWrite_OutputInfo(rdb_db* db, int fileId, const char* topic) override;
    std::string DumpText(const char* prefix) const override;
    int InitOutputFile() override;
    int WriteRow(const std::uint32_t* row) override;
    int FinishOutputFile() override;

    // The run's screen statistics, read by the screen-information tag (not owned; may be null).
    void SetScreenStatistics(const CScreenStatistics* statistics) { m_statistics = statistics; }
    // The text of the screen-information tag for the statistics over the surface in pixels;
    // false (and no tag) for an empty surface.
    bool ScreenInfoText(std::string& text) const;
    int write_screeninfo_tag(LEN_FILE* file);

private:
    int m_destination = kLENDEST_DEFAULT;
    int m_type = kLENTYPE_FW8B;
    int m_compression = kLENCOMPR_ZIP;
    int m_bigEndian = 0;

    LEN_FILE* m_hLEN = nullptr;
    int m_widthPixels = 0;
    int m_heightPixels = 0;
    int m_nextRow = 0;
    const CScreenStatistics* m_statistics = nullptr;
};

// A new description of the format (0 TIFF, 1 LEN), or null.
COutputFileSpecs_Priv* CreateOutputFileSpecs(int format, CQN_ErrorHandler* handler);
