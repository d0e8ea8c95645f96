// The life of a test sheet: new, loaded, copied from a template, changed and scaled; its output
// description; the sample order of the description file and the sheet's own keys in it; the image
// files it refers to; saving and handing over to the generator.
#include "TestSheet_Priv.h"

#include "FolderText.h"
#include "SampleContents_Priv.h"
#include "TestSheetText.h"
#include "TsdItems.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>
#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>
#include <Tollomir/StaleTempFiles.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

using namespace Gantrel;
namespace fs = std::filesystem;

namespace Gantrel {
bool GridSizeAllowed(int rows, int cols);
}

namespace {

constexpr const char* kLayout = "layout";

void CopyStringInto(char* out, std::size_t size, const std::string& text)
{
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

// The same folder, also when written another way or reached through a link.
bool SameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code ec;
    const fs::path pa = a.empty() ? fs::path(".") : fs::path(a);
    const fs::path pb = b.empty() ? fs::path(".") : fs::path(b);
    const bool same = fs::equivalent(pa, pb, ec);
    return !ec && same;
}

// An image name as a path inside the destination folder; false for a name that is absolute or
// climbs out of it.
bool InsideName(const std::string& name, std::string& relative)
{
    relative = name;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (relative.empty() || relative[0] == '/' || (relative.size() >= 2 && relative[1] == ':'))
        return false;
    for (const fs::path& part : fs::path(relative))
        if (part == "..")
            return false;
    return true;
}

} // namespace

// ---- New, loaded and copied sheets ----------------------------------------------------------------

int CTestSheet_Priv::CreateNewTestSheet(const char* folder, const char* name)
{
    const char* where = "CTestSheet_Priv::CreateNewTestSheet";
    if (TestSheet_SetDefaults() != 0)
        return m_handler->AppendError(where, 0, "Error in TestSheet_SetDefaults()");
    if (m_data.SetTSDFile(folder, name) != 0)
        return m_handler->AppendError(where, 0, "Error in SetTSDFile()");
    m_data.SetTestSheetTitle(name);
    if (SetupTestSheetHeader() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetHeader()");
    if (SetupTestSheetFooter() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetFooter()");
    if (SetupTestSheetMargins() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetMargins()");
    return 0;
}

int CTestSheet_Priv::LoadTestSheet(const char* folder, const char* name, const char* outputFolder, int /*ignored*/)
{
    const char* where = "CTestSheet_Priv::LoadTestSheet";
    if (TestSheet_SetDefaults() != 0)
        return m_handler->AppendError(where, 0, "Error in TestSheet_SetDefaults()");
    m_layout.nRows = m_layout.nCols = 0;
    m_positions = 0;
    if (m_data.ReadTsdFile(folder, name, outputFolder, this) != 0) {
        // The reader dropped every sample: nothing may refer to one any more.
        ResetSampleReferences();
        for (PositionRow& row : m_rows)
            row = PositionRow();
        m_layout.nRows = m_layout.nCols = 0;
        m_positions = 0;
        return m_handler->AppendError(where, 0, "Error in m_TestSheetData.ReadTsdFile()");
    }
    if (m_data.GetNumberOfSamples() == 0)
        std::printf("%s: WARNING: TSD file contains no samples\n", where);
    if (m_positions == 0)
        return 0;
    if (SetupTestSheetHeader() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetHeader()");
    if (SetupTestSheetFooter() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetFooter()");
    if (SetupTestSheetMargins() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetMargins()");
    if (SetupScreenSamplesLayout(nullptr, false, -1) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

int CTestSheet_Priv::CopyFromTestSheet(const char* templateFolder, const char* templateName, const char* newFolder)
{
    const char* where = "CTestSheet_Priv::CopyFromTestSheet";
    if (LoadTestSheet(templateFolder, templateName, nullptr, 0) != 0)
        return m_handler->AppendError(
            where, 0, FormatString("Could not load template %s \n", templateName != nullptr ? templateName : "").c_str());
    const int copied = CopyAllReferences(newFolder);
    if (copied != 0)
        return copied;
    const std::string file = FormatString("copy_%s", m_data.GetTSDFileName());
    if (m_data.SetTSDFile(newFolder, file.c_str()) != 0)
        return m_handler->AppendError(where, 0, "Error in SetTSDFile()");
    if (m_data.GetTestSheetTitle().empty())
        m_data.SetTestSheetTitle(m_data.GetTSDFileName());
    if (SetupTestSheetHeader() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetHeader()");
    if (SetupTestSheetFooter() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetFooter()");
    if (SetupTestSheetMargins() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetMargins()");
    return 0;
}

// ---- Changing and scaling --------------------------------------------------------------------------

int CTestSheet_Priv::ChangeTestSheet(int outputFormat, const char* folder, const char* name, const std::string* title,
                                     const char* outputFolder, double width, double height, double resolution,
                                     int rotation, int mirror, int negative, int forceSolid,
                                     const CLayoutProperties* layout)
{
    const char* where = "CTestSheet_Priv::ChangeTestSheet";
    if (folder != nullptr) {
        if (m_data.SetTSDFile(folder, name) != 0)
            return m_handler->AppendError(where, 0, "Error in m_TestSheetData.SetTSDFile()");
    } else if (m_data.ChangeTSDFileName(name) != 0) {
        return m_handler->AppendError(where, 0, "Error in m_TestSheetData.ChangeTSDFileName()");
    }
    if (m_specs && resolution > 0.0 && m_layout.scaleToFit == 0 && m_specs->GetResolution() > 0.0) {
        // Bitmaps keep their printed size.
        const double f = resolution / m_specs->GetResolution();
        for (int i = 0; i < m_positions; ++i)
            if (CSampleContents_Priv* sample = OccupiedSample(i); sample != nullptr && sample->IsBitmapSample())
                sample->SetScale(sample->GetScaleH() * f, sample->GetScaleV() * f);
    }
    if (title != nullptr)
        m_data.SetTestSheetTitle(title->c_str());
    if (SetOutputFileFormat(outputFormat, outputFolder, name) != 0)
        return m_handler->AppendError(where, 0, "Error in SetOutputFormatType()");
    if (m_specs->SetGeneralOutputFileSpecs(width, height, resolution, rotation, mirror, negative) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetOutputFileSpecs()");
    if (layout != nullptr && SetLayoutProperties(layout) != 0)
        return m_handler->AppendError(where, 0, "Error in SetLayoutProperties()");
    m_data.SetForceSolid(forceSolid);
    return 0;
}

int CTestSheet_Priv::ScaleTestSheet(const char* title, double resolution, double width, double height,
                                    bool useHeaderHeight, double headerHeight, double footerHeight, double marginWidth,
                                    double grabHeight, int rotation, int mirror, int negative, double cornerImageSize,
                                    bool keepAspect)
{
    const char* where = "CTestSheet_Priv::ScaleTestSheet";
    if (title != nullptr && std::strlen(title) > 1)
        m_data.SetTestSheetTitle(title);
    if (!m_specs)
        return m_handler->SetError(where, -1, "No COutputFileSpecs instance");
    for (double v : {resolution, width, height, headerHeight, footerHeight, marginWidth, grabHeight, cornerImageSize})
        if (!std::isfinite(v))
            return m_handler->SetError(where, -1, "Invalid scale value: not a number");
    const double R0 = m_specs->GetResolution();
    const double W0 = m_specs->GetWidth_mm();
    const double H0 = m_specs->GetHeight_mm();
    const double oldLeft = m_leftBand, oldGrab = m_grab, oldFooter = m_footerBand, oldHeader = m_headerBand;
    const double oldGridWidth = W0 - 2.0 * oldLeft;
    const double oldGridHeight = H0 - oldFooter - oldHeader - 2.0 * oldGrab;
    // The scale factors divide by the grid area; a sheet without one cannot be scaled.
    if (!(oldGridWidth > 0.0) || !(oldGridHeight > 0.0))
        return m_handler->SetError(where, -1, "Invalid grid area of the sheet (%.3f x %.3f mm)", oldGridWidth,
                                   oldGridHeight);
    const double R = resolution < 0.0 ? R0 : resolution;
    const double W = width < 0.0 ? W0 : width;
    const double H = height < 0.0 ? H0 : height;
    if (m_specs->SetGeneralOutputFileSpecs(W, H, R, rotation < 0 ? m_specs->GetJobRotation() : rotation,
                                           mirror < 0 ? m_specs->GetMirror() : mirror,
                                           negative < 0 ? m_specs->GetReverseExposure() : negative) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetOutputFileSpecs()");
    const double fh0 = H / H0;
    const double fw0 = W / W0;
    if (useHeaderHeight)
        m_layout.headerHeight_mm = headerHeight;
    else if (m_layout.headerHeight_mm > 0.0)
        m_layout.headerHeight_mm *= fh0;
    m_layout.footerHeight_mm = footerHeight < 0.0 ? m_layout.footerHeight_mm * fh0 : footerHeight;
    m_layout.grabHeight_mm = grabHeight < 0.0 ? m_layout.grabHeight_mm * fh0 : grabHeight;
    m_layout.marginWidth_mm = marginWidth < 0.0 ? m_layout.marginWidth_mm * fw0 : marginWidth;
    m_layout.cornerImageSize_mm = cornerImageSize < 0.0 ? m_layout.cornerImageSize_mm * fw0 : cornerImageSize;
    if (SetupTestSheetHeader() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetHeader()");
    if (SetupTestSheetFooter() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetFooter()");
    if (SetupTestSheetMargins() != 0)
        return m_handler->AppendError(where, 0, "Error in SetupTestSheetMargins()");
    if (UpdateMarginLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateMarginLayout()");
    if (UpdateHeaderLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateHeaderLayout()");
    if (UpdateFooterLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateFooterLayout()");
    const double newGridWidth = W - 2.0 * m_leftBand;
    const double newGridHeight = H - m_footerBand - m_headerBand - 2.0 * m_grab;
    if (!(newGridWidth > 0.0) || !(newGridHeight > 0.0))
        return m_handler->SetError(where, -1, "Invalid grid area of the scaled sheet (%.3f x %.3f mm)", newGridWidth,
                                   newGridHeight);
    const double Fh = newGridWidth / oldGridWidth;
    const double Fv = newGridHeight / oldGridHeight;
    m_layout.hMargin_mm *= Fh;
    m_layout.vMargin_mm *= Fv;
    m_handler->ShowInfo(2, "Scale factor: H=%.3f, V=%.3f\n", Fh, Fv);
    if (m_layout.scaleToFit == 0) {
        const double r = R0 > 0.0 ? R / R0 : 1.0;
        for (int i = 0; i < m_positions; ++i) {
            CSampleContents_Priv* sample = OccupiedSample(i);
            if (sample == nullptr)
                continue;
            if (sample->IsBitmapSample()) {
                double h = r * sample->GetScaleH() * Fh;
                double v = r * sample->GetScaleV() * Fv;
                if (h > 1.0)
                    h = std::trunc(h);
                if (v > 1.0)
                    v = std::trunc(v);
                sample->SetScale(h, v);
            } else if (sample->IsContoneSample() && keepAspect) {
                const double f = std::min(Fh, Fv);
                sample->SetScale(sample->GetScaleH() * f, sample->GetScaleV() * f);
            } else {
                sample->SetScale(sample->GetScaleH() * Fh, sample->GetScaleV() * Fv);
            }
        }
    }
    if (SetupScreenSamplesLayout(nullptr, false, -1) != 0)
        return m_handler->AppendError(where, 0, "Error in SetupScreenSamplesLayout()");
    return 0;
}

// ---- The output description ------------------------------------------------------------------------

int CTestSheet_Priv::SetOutputFileFormat(int format, const char* folder, const char* name)
{
    const char* where = "CTestSheet_Priv::SetOutputFileFormat";
    if (m_specs && m_specs->GetOutputFormat() != format)
        m_specs.reset();
    if (!m_specs) {
        m_specs.reset(CreateOutputFileSpecs(format, m_handler));
        if (!m_specs)
            return m_handler->SetError(where, 1, "Could not create outputfilespec instance");
    }
    if (m_specs->SetDefaults() != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetDefaults()");
    if (m_specs->SetOutputFileName(folder, name) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetOutputFileName()");
    return 0;
}

int CTestSheet_Priv::ChangeOutputFileFormat(int outputFormat)
{
    const char* where = "CTestSheet_Priv::ChangeOutputFileFormat";
    if (!m_specs)
        return m_handler->SetError(where, -1, "No output file specs defined yet");
    if (m_specs->GetOutputFormat() == outputFormat)
        return 0;
    const double width = m_specs->GetWidth_mm(), height = m_specs->GetHeight_mm();
    const double resolution = m_specs->GetResolution();
    const int rotation = m_specs->GetJobRotation(), mirror = m_specs->GetMirror();
    const int negative = m_specs->GetReverseExposure();
    const std::string name = m_specs->GetOutputFileName();
    m_specs.reset(CreateOutputFileSpecs(outputFormat, m_handler));
    if (!m_specs)
        return m_handler->SetError(where, 1, "Could not create outputfilespec instance");
    if (m_specs->SetDefaults() != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetDefaults()");
    if (m_specs->SetFullOutputFileName(name.c_str(), false) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetFullOutputFileName()");
    // A sheet whose page is not set yet has no page to keep.
    if ((width > 0.0 || height > 0.0 || resolution > 0.0) &&
        m_specs->SetGeneralOutputFileSpecs(width, height, resolution, rotation, mirror, negative) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->SetGeneralOutputFileSpecs()");
    return 0;
}

int CTestSheet_Priv::SetFullOutputFileName(const char* path, bool versioned)
{
    if (!m_specs)
        return m_handler->SetError("CTestSheet_Priv::SetFullOutputFileName", -1, "TestSheet Not Valid");
    return m_specs->SetFullOutputFileName(path, versioned);
}

// ---- Sample order --------------------------------------------------------------------------------

int CTestSheet_Priv::SortedSpecial(int& reference, int& next)
{
    CSampleContents_Priv* sample = SampleAt(reference);
    if (sample == nullptr || sample->GetSortedIndex() != CTestSheetData::kNotPlaced) {
        reference = -1;
        return 0;
    }
    if (m_data.SetSortedIndex(static_cast<unsigned int>(reference), next) != 0)
        return m_handler->AppendError("CTestSheet_Priv::SortAndCleanupScreenSamples", 0,
                                      "Error in m_TestSheetData.SetSortedIndex()");
    reference = next++;
    return 0;
}

int CTestSheet_Priv::SortAndCleanupScreenSamples()
{
    const char* where = "CTestSheet_Priv::SortAndCleanupScreenSamples";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    m_data.ResetSortedIndices();
    int next = 0;
    for (int i = 0; i < kMaxPositions; ++i) {
        PositionRow& row = m_rows[i];
        CSampleContents_Priv* sample = i < m_positions ? OccupiedSample(i) : nullptr;
        // A sample sits at one position only.
        if (sample == nullptr || sample->GetSortedIndex() != CTestSheetData::kNotPlaced) {
            row.sample = -1;
            continue;
        }
        sample->SetSortedIndex(next);
        sample->SetStaggerRatio(0.0);
        row.sample = next++;
    }
    if (SortedSpecial(m_headerLogo, next) != 0 || SortedSpecial(m_headerTitle, next) != 0 ||
        SortedSpecial(m_footer, next) != 0)
        return m_handler->GetErrorNr();
    if (SampleAt(m_corners[kTopLeft]) != nullptr) {
        for (int& corner : m_corners)
            if (SortedSpecial(corner, next) != 0)
                return m_handler->GetErrorNr();
    } else {
        for (int& corner : m_corners)
            corner = -1;
    }
    if (SortedSpecial(m_leftMargin, next) != 0 || SortedSpecial(m_rightMargin, next) != 0)
        return m_handler->GetErrorNr();
    m_data.SortSamplesByIndex();
    m_selectedSample = OccupiedSample(m_selectedPosition);
    return 0;
}

// ---- The sheet's keys in the description file ----------------------------------------------------

int CTestSheet_Priv::TSDRead_ExtraTestsheetOptions(rdb_db* db)
{
    try {
        return ReadLayoutTopic(db);
    } catch (const RefusedValue& refused) {
        m_layout.nRows = m_layout.nCols = 0;
        m_positions = 0;
        return RecordRefusal(*m_handler, "CTestSheet_Priv::TSDRead_ExtraTestsheetOptions", refused);
    }
}

int CTestSheet_Priv::ReadLayoutTopic(rdb_db* db)
{
    CLayoutProperties& p = m_layout;
    std::string text;
    CopyStringInto(p.sizeUnits, sizeof p.sizeUnits, FindItem(db, kLayout, "size_units", text) ? text : "mm");
    CopyStringInto(p.rulingUnits, sizeof p.rulingUnits,
                   FindItem(db, kLayout, "ruling_units", text) ? text : "lpi");
    auto integer = [&](const char* key, int fallback) {
        int v = fallback;
        return FindInt(db, kLayout, key, v) ? v : fallback;
    };
    auto real = [&](const char* key, double fallback) {
        double v = fallback;
        return FindReal(db, kLayout, key, v) ? v : fallback;
    };
    const int rows = integer("nRows", 0);
    const int cols = integer("nCols", 0);
    // No row past the position table is ever written.
    if (!GridSizeAllowed(rows, cols)) {
        p.nRows = p.nCols = 0;
        m_positions = 0;
        return m_handler->SetError("CTestSheet_Priv::TSDRead_ExtraTestsheetOptions", -1,
                                   "Invalid number of columns and/or rows (%d x %d)", rows, cols);
    }
    p.nRows = rows;
    p.nCols = cols;
    p.headerHeight_mm = real("HeaderHeight_mm", -1.0);
    p.footerHeight_mm = real("FooterHeight_mm", 0.0);
    p.marginWidth_mm = real("MarginWidth_mm", 0.0);
    p.cornerImageSize_mm = real("CornerImageSize_mm", 0.0);
    p.grabHeight_mm = real("GrabHeight_mm", 0.0);
    p.textSpaceRatio = real("TextSpaceRatio_Samples", 0.1);
    p.scaleToFit = integer("ScaleToFit", 0);
    p.hMargin_mm = real("hMargin_mm", 5.0);
    p.vMargin_mm = real("vMargin_mm", 5.0);
    p.textAlignment = integer("TextAlign", 0);
    p.textSizeType = integer("TextsizeType", 0);
    double size = 0.0;
    if (FindReal(db, kLayout, "Textsize_mm", size)) {
        p.textSize_mm = size;
    } else {
        p.textSize_mm = 0.0;
        if (p.textSizeType > 1)
            p.textSizeType = 0;
    }
    p.keepEqualImagesSameSize = integer("KeepEqualImageSameSize", 1);
    p.staggerRatio = real("StaggerRatio", 0.0);
    p.titleLogo[0] = '\0';
    p.titleLogoAlignment = 0;
    if (FindItem(db, kLayout, "TitleLogo", text)) {
        CopyStringInto(p.titleLogo, 256, text);
        p.titleLogoAlignment = integer("TitleLogoAlign", 0);
    }
    m_positions = p.nRows * p.nCols;
    return 0;
}

int CTestSheet_Priv::TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId)
{
    const char* where = "CTestSheet_Priv::TSDWrite_ExtraTestsheetOptions";
    if (!rdb_add_topic(db, fileId, kLayout, nullptr))
        return m_handler->SetError(where, rdb_err, "Error %d in rdb_add_topic(<layout>)", rdb_err);
    const CLayoutProperties& p = m_layout;
    const std::pair<const char*, std::string> items[] = {
        {"size_units", p.sizeUnits},
        {"ruling_units", p.rulingUnits},
        {"nRows", IntText(p.nRows)},
        {"nCols", IntText(p.nCols)},
        {"HeaderHeight_mm", RealText(p.headerHeight_mm)},
        {"FooterHeight_mm", RealText(p.footerHeight_mm)},
        {"MarginWidth_mm", RealText(p.marginWidth_mm)},
        {"CornerImageSize_mm", NumberText::format("%.3f", p.cornerImageSize_mm)},
        {"GrabHeight_mm", RealText(p.grabHeight_mm)},
        {"TextSpaceRatio_Samples", RealText(p.textSpaceRatio)},
        {"ScaleToFit", IntText(p.scaleToFit)},
        {"hMargin_mm", RealText(p.hMargin_mm)},
        {"vMargin_mm", RealText(p.vMargin_mm)},
        {"TextAlign", IntText(p.textAlignment)},
        {"TextsizeType", IntText(p.textSizeType)},
        {"Textsize_mm", p.textSizeType > 1 ? RealText(p.textSize_mm) : std::string()},
        {"KeepEqualImageSameSize", IntText(p.keepEqualImagesSameSize)},
        {"StaggerRatio", NumberText::format("%.5f", p.staggerRatio)},
    };
    for (const auto& [key, value] : items) {
        if (std::strcmp(key, "Textsize_mm") == 0 && p.textSizeType <= 1)
            continue;
        if (!AddItem(db, kLayout, key, value))
            return m_handler->SetError(where, rdb_err, "Error in rdb_add_item(<layout> <%s> %s)", key, value.c_str());
    }
    if (std::strlen(p.titleLogo) >= 2) {
        if (!AddItem(db, kLayout, "TitleLogo", p.titleLogo))
            return m_handler->SetError(where, rdb_err, "Error in rdb_add_item(<layout> <TitleLogo> %s)", p.titleLogo);
        const std::string align = IntText(p.titleLogoAlignment);
        if (!AddItem(db, kLayout, "TitleLogoAlign", align))
            return m_handler->SetError(where, rdb_err, "Error in rdb_add_item(<layout> <TitleLogoAlign> %s)",
                                       align.c_str());
    } else {
        rdb_remove_item(db, kLayout, "TitleLogo");
        rdb_remove_item(db, kLayout, "TitleLogoAlign");
    }
    return 0;
}

int CTestSheet_Priv::TSDRead_ExtraSampleOptions(rdb_db* db, int index, const char* topic)
{
    std::string value;
    auto has = [&](const char* key) { return FindItem(db, topic, key, value); };
    if (has("IsHeaderLogoSample")) {
        m_headerLogo = index;
    } else if (has("IsHeaderTitleSample")) {
        m_headerTitle = index;
    } else if (has("IsFooterSample")) {
        m_footer = index;
    } else if (has("IsLeftMarginSample")) {
        m_leftMargin = index;
    } else if (has("IsRightMarginSample")) {
        m_rightMargin = index;
    } else if (has("IsCornerImageSample")) {
        const int corner = IntOf(value.c_str()) - 2;
        if (corner >= 0 && corner < 4)
            m_corners[corner] = index;
    } else if (m_positions > 0 && has("ScreenSampleIndex")) {
        const int position = IntOf(value.c_str());
        if (position >= 0 && position < m_positions && position < kMaxPositions) {
            m_rows[position].sample = index;
            int textPosition = 0;
            FindInt(db, topic, "TextPosition", textPosition);
            m_rows[position].textPosition = textPosition;
        }
    }
    return 0;
}

int CTestSheet_Priv::TSDWrite_ExtraSampleOptions(rdb_db* db, int /*fileId*/, int index, const char* topic)
{
    const char* where = "CTestSheet_Priv::TSDWrite_ExtraSampleOptions";
    auto add = [&](const char* key, const std::string& value) {
        if (AddItem(db, topic, key, value))
            return 0;
        const int code = std::strcmp(key, "IsFooterSample") == 0 || std::strcmp(key, "IsLeftMarginSample") == 0 ||
                                 std::strcmp(key, "IsRightMarginSample") == 0 ||
                                 std::strcmp(key, "ScreenSampleIndex") == 0 || std::strcmp(key, "TextPosition") == 0
                             ? -1
                             : rdb_err;
        return m_handler->SetError(where, code, "Error in rdb_add_item(<%s> <%s> %s)", topic, key, value.c_str());
    };
    if (index < 0)
        return 0;
    if (index == m_headerLogo)
        return add("IsHeaderLogoSample", "1");
    if (index == m_headerTitle)
        return add("IsHeaderTitleSample", "1");
    if (index == m_footer)
        return add("IsFooterSample", "1");
    if (index == m_leftMargin)
        return add("IsLeftMarginSample", "1");
    if (index == m_rightMargin)
        return add("IsRightMarginSample", "1");
    for (int c = 0; c < 4; ++c)
        if (index == m_corners[c])
            return add("IsCornerImageSample", IntText(c + 2));
    for (int i = 0; i < m_positions && i < kMaxPositions; ++i)
        if (m_rows[i].sample == index) {
            if (const int r = add("ScreenSampleIndex", IntText(i)); r != 0)
                return r;
            return add("TextPosition", IntText(m_rows[i].textPosition));
        }
    return 0;
}

// ---- Image files ---------------------------------------------------------------------------------

std::string CTestSheet_Priv::ReferenceLabel(int listIndex, bool cornersAsSamples) const
{
    if (listIndex == m_headerLogo)
        return "Header";
    if (listIndex == m_headerTitle)
        return "Title";
    if (listIndex == m_footer)
        return "Footer";
    if (listIndex == m_leftMargin || listIndex == m_rightMargin)
        return "Margin";
    if (!cornersAsSamples) {
        int first = kMaxPositions, last = -1;
        for (int c : m_corners)
            if (c >= 0) {
                first = std::min(first, c);
                last = std::max(last, c);
            }
        if (listIndex >= first && listIndex <= last)
            return "Corners";
    }
    return FormatString("Sample %d", listIndex + 1);
}

int CTestSheet_Priv::CopyImageFile(const char* source, const char* destination)
{
    std::printf("CopyFile %s => %s\n", source, destination);
    std::FILE* in = fopen_regular_utf8(source);
    if (in == nullptr) {
        std::fprintf(stderr, "could not open %s for reading\n", source);
        return -1;
    }
    // Through a temporary file beside the destination that the temporary creator made
    // exclusively, written through its descriptor: a failed copy leaves what was there.
    Tollomir::TemporaryEntry temporary = Tollomir::CreateTemporaryFile(destination);
    const int descriptor = temporary ? temporary.Duplicate() : -1;
    std::FILE* out = descriptor >= 0 ? ::fdopen(descriptor, "wb") : nullptr;
    if (out == nullptr) {
        if (descriptor >= 0)
            ::close(descriptor);
        std::fclose(in);
        std::fprintf(stderr, "could not open %s for writing\n", destination);
        return -2;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n > 0 && std::fwrite(buffer, 1, n, out) != n) {
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            ok = std::ferror(in) == 0;
            break;
        }
    }
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    if (ok && temporary.MoveTo(destination) != 0)
        ok = false;
    if (!ok) {
        temporary.Remove();
        std::fputs("error while copying\n", stderr);
        return -3;
    }
    return 0;
}

int CTestSheet_Priv::CopyAllReferences(const char* folder)
{
    const char* where = "CTestSheet_Priv::CopyAllReferences";
    const std::string target = TrimmedFolder(folder);
    if (SameFolder(target, m_data.GetDataInPath()))
        return 0;
    std::string report = "Could not copy image references:\n";
    bool more = false;
    auto note = [&](const std::string& label, const std::string& path, const char* what) {
        if (report.size() <= 511) {
            report += FormatString("%s:\t %s", label.c_str(), path.c_str());
            report += what;
        } else if (!more) {
            report += "More...\n";
            more = true;
        }
    };
    int count = 0, found = 0, failed = 0;
    std::set<std::string> copied;
    for (int s = 0; s < CTestSheetData::kMaxSamples; ++s) {
        CSampleContents_Priv* sample = SampleAt(s);
        if (sample == nullptr || sample->IsEmptySample() || sample->IsTextSample())
            continue;
        ++count;
        char spec[CDL_PATH_MAX];
        if (!ffspec_n(spec, sizeof spec, sample->GetImagePath().c_str(), nullptr)) {
            note(ReferenceLabel(s, false), sample->GetImagePath(), "=> NOT FOUND!\n");
            continue;
        }
        ++found;
        std::string relative;
        if (!InsideName(sample->GetImageName(), relative)) {
            ++failed;
            note(ReferenceLabel(s, false), sample->GetImageName(), "=> NOT COPIED!\n");
            continue;
        }
        const std::string destination = target.empty() ? relative : target + "/" + relative;
        if (!copied.insert(destination).second)
            continue;
        std::error_code ec;
        if (fs::equivalent(spec, destination, ec) && !ec)
            continue; // never onto itself
        fs::create_directories(fs::path(destination).parent_path(), ec);
        if (CopyImageFile(spec, destination.c_str()) != 0) {
            ++failed;
            note(ReferenceLabel(s, false), destination, "=> NOT COPIED!\n");
        }
    }
    if (found < count || failed > 0)
        return m_handler->SetError(where, -1, "%s", report.c_str());
    return 0;
}

int CTestSheet_Priv::CheckAllReferences(bool quiet, std::string* report, int* imageCount)
{
    std::string local;
    std::string& text = report != nullptr ? *report : local;
    int images = 0;
    text = "\n";
    int missing = 0;
    bool more = false;
    for (int s = 0; s < CTestSheetData::kMaxSamples; ++s) {
        CSampleContents_Priv* sample = SampleAt(s);
        if (sample == nullptr || sample->IsEmptySample() || sample->IsTextSample())
            continue;
        ++images;
        char spec[CDL_PATH_MAX];
        const std::string& path = sample->GetImagePath();
        if (ffspec_n(spec, sizeof spec, path.c_str(), nullptr)) {
            if (!quiet)
                text += FormatString("%s:\t %s", ReferenceLabel(s, true).c_str(), path.c_str()) + "=> OK\n";
            continue;
        }
        ++missing;
        if (text.size() < 512) {
            text += FormatString("%s:\t %s", ReferenceLabel(s, true).c_str(), path.c_str()) + "=> NOT FOUND!\n";
        } else if (!more) {
            text += "More...\n";
            more = true;
        }
    }
    if (imageCount != nullptr)
        *imageCount = images;
    return missing;
}

void CTestSheet_Priv::PrintTestSheetInfo(int detail)
{
    m_data.DumpTestSheetInfo(detail, GetOutputResolution());
    if (m_specs)
        m_specs->Dump("");
}

// ---- Saving and output -----------------------------------------------------------------------------

int CTestSheet_Priv::GenerateTSDFile(const char* folder, const char* name)
{
    const char* where = "CTestSheet_Priv::GenerateTSDFile";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (SortAndCleanupScreenSamples() != 0)
        return m_handler->AppendError(where, 0, "Error in SortSamples()");
    if (m_data.WriteTsdFile(folder, name, this) != 0)
        return m_handler->AppendError(where, 0, "Error in WriteTsdFile()");
    return 0;
}

std::string CTestSheet_Priv::MapFileName(bool writeMap) const
{
    if (!writeMap || !m_specs)
        return std::string();
    std::string name = m_specs->GetOutputFileName();
    const std::string ext = COutputFileSpecs::GetOutputFormatExt(m_specs->GetOutputFormat() == 1 ? 1 : 0);
    for (std::size_t at = name.find(ext); at != std::string::npos; at = name.find(ext, at + 4))
        name.replace(at, ext.size(), ".map");
    return name;
}

int CTestSheet_Priv::GenerateOutput(ProgressFunction progress, bool writeMap, const char* outputName, bool versioned)
{
    const char* where = "CTestSheet_Priv::GenerateOutput";
    if (!m_specs)
        return m_handler->SetError(where, -1, "TestSheet Not Valid");
    if (outputName != nullptr && std::strlen(outputName) > 1) {
        if (m_specs->SetFullOutputFileName(outputName, versioned) != 0)
            return m_handler->AppendError(where, 0, "Error in SetFullOutputFileName()");
    } else if (versioned) {
        const std::string current = m_specs->GetOutputFileName();
        if (m_specs->SetFullOutputFileName(current.c_str(), true) != 0)
            return m_handler->AppendError(where, 0, "Error in SetFullOutputFileName()");
    }
    if (UpdateHeaderLayout() != 0)
        return m_handler->AppendError(where, 0, "Error in UpdateHeaderVariableContents()");
    const std::string map = MapFileName(writeMap);
    // The result of this run only, never an error the handler held before it.
    if (m_generator.generate_output(map, m_positions, this, m_specs.get(), progress) != 0)
        return m_handler->AppendError(where, 0, "Error in generate_output()");
    return 0;
}
