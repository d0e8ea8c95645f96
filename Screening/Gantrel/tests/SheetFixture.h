// A test sheet with a caption measurer whose sizes the tests can work out by hand, and the sample
// files it lays out.
#pragma once

#include "SampleContents_Priv.h"
#include "TestFiles.h"
#include "TestSheet_Priv.h"

#include <Dottavel/ErrorHandler.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace GantrelTest {

// A caption is 0.5 character heights wide per character of its widest line and lineSpacing
// character heights high per line.
class HandMeasurer : public Gantrel::CLayoutMeasurer {
public:
    int MeasureCaption(CQN_ErrorHandler&, CSampleContents_Priv& sample, double, double& width,
                       double& height) override
    {
        const CTextCaptionInfo& c = *sample.TextCaptionInfo();
        std::size_t widest = 0;
        for (int i = 0; i < c.GetNumberOfLines(); ++i)
            widest = std::max(widest, c.GetLine(i, true).size());
        width = 0.5 * c.GetCharHeight_mm() * static_cast<double>(widest);
        height = lineSpacing * c.GetCharHeight_mm() * c.GetNumberOfLines();
        ++calls;
        return 0;
    }
    int calls = 0;
    double lineSpacing = 1.0;
};

// An environment variable set for one scope, restored afterwards.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

struct SheetTest : ::testing::Test {
    CQN_ErrorHandler handler{"GANTREL"};
    TestSupport::TempDir dir;
    HandMeasurer measurer;
    std::unique_ptr<CTestSheet_Priv> sheet;

    void SetUp() override
    {
        handler.SetErrorMessageDetail(1);
        sheet.reset(static_cast<CTestSheet_Priv*>(CTestSheet::Create(&handler, "V1")));
        sheet->SetLayoutMeasurer(&measurer);
    }
    std::string Folder() const { return dir.path().string(); }
    std::string Errors() { return handler.GetErrorBuffer(true); }

    // A new sheet in the temporary folder with a page of width x height mm at resolution ppi.
    void NewSheet(double width = 200.0, double height = 300.0, double resolution = 2540.0, const char* name = "sheet")
    {
        ASSERT_EQ(sheet->CreateNewTestSheet(Folder().c_str(), name), 0) << Errors();
        ASSERT_EQ(sheet->GetOutputFileSpecs()->SetGeneralOutputFileSpecs(width, height, resolution, 0, 0, 0), 0);
    }
    // Layout properties with no bands and no margins.
    static CTestSheet::CLayoutProperties Bare(int rows, int cols, int scaleToFit = 0)
    {
        CTestSheet::CLayoutProperties p;
        p.nRows = rows;
        p.nCols = cols;
        p.scaleToFit = scaleToFit;
        p.textSpaceRatio = 0.1;
        p.keepEqualImagesSameSize = 1;
        return p;
    }
    // A contone image of columns x rows pixels at dpi in the sheet folder.
    void Contone(const std::string& name, int dpi, int columns, int rows)
    {
        WriteContone(dir / name, dpi, columns, rows);
    }
    int Create(int position, const char* image, const char* title = nullptr)
    {
        const std::string t = title != nullptr ? title : "";
        return sheet->CreateScreenSample(position, image, title != nullptr ? &t : nullptr);
    }
    std::string NameAt(int position)
    {
        const char* n = sheet->GetScreenSampleImageName(position);
        return n != nullptr ? n : "-";
    }
};

} // namespace GantrelTest
