// CGantrel: the generator run that renders a laid-out test sheet into its output file: the image
// list, the sheet bitmap, the screen statistics, and the direct or turned writing of the rows.
#pragma once

#include "FileMapping.h"
#include "ScreenStatistics.h"

#include <Gantrel/TestSheet.h>

#include <array>
#include <memory>
#include <string>

class CQN_ErrorHandler;
class CQN_Image;
class CTestSheet_Priv;
class CTestSheetData;
class COutputFileSpecs_Priv;

class CGantrel {
public:
    static constexpr int kMaxImages = 2000;

    explicit CGantrel(CQN_ErrorHandler* handler);
    ~CGantrel();
    CGantrel(const CGantrel&) = delete;
    CGantrel& operator=(const CGantrel&) = delete;

    // Renders the grid positions and bands of sheet through specs; mapName names the file that
    // backs the sheet bitmap ("" keeps it in memory). 0 or the recorded error number.
    int generate_output(const std::string& mapName, int positions, CTestSheet_Priv* sheet,
                        COutputFileSpecs_Priv* specs, CTestSheet::ProgressFunction progress);
    // The same over a sample list (the run's steps, reachable by the tests).
    int generate_output(const std::string& mapName, int positions, const CTestSheetData& samples,
                        COutputFileSpecs_Priv* specs, CTestSheet::ProgressFunction progress);

    int CreateImageList(const CTestSheetData& samples, double resolution);
    int AddImageFromSample(const CTestSheetData& samples, int index, double resolution);
    int CollectScreenInfo(const CQN_Image* image, const COutputFileSpecs_Priv* specs);
    int RotateJobAndWrite(COutputFileSpecs_Priv* specs, int* written);
    int PagedOutputToFile(COutputFileSpecs_Priv* specs);
    void ClearImageList();

    int GetImageCount() const { return m_count; }
    const CQN_Image* GetImage(int slot) const { return slot >= 0 && slot < kMaxImages ? m_images[slot].get() : nullptr; }
    // The statistics of the current run (emptied when the run ends).
    const CScreenStatistics& GetScreenStatistics() const { return m_statistics; }
    // The bound (left, right, bottom, top) of a sheet area in output orientation.
    static void OrientBound(int& left, int& right, int& bottom, int& top, int width, int height, int rotation,
                            int mirror);
    CQN_FileMapping& SheetBitmap() { return m_sheet; }

private:
    void Progress(int percent);
    void ReportIfGrown(int percent, int& last, const char* format, int row, int rows);

    CQN_FileMapping m_sheet;
    CTestSheet::ProgressFunction m_progress = nullptr;
    int m_count = 0;
    std::array<std::unique_ptr<CQN_Image>, kMaxImages> m_images;
    std::string m_progressText;
    int m_percent = 0;
    CQN_ErrorHandler* m_handler;
    CScreenStatistics m_statistics; // this run's, handed to its LEN writer
};
