// The model's CGATS exchange: exports by page with and without spectra, channel masks out and
// back, merged duplicates, every addCgats refusal, page imports, and files read back by
// LittleCMS's IT8 reader and a real characterisation file loaded onto the table layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include <QSignalSpy>

#include <Ivrolek/Model.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TOneMeasurement.h>
#include <TestSupport/CgatsText.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>
#include <TestSupport/TempDir.h>

#include "Installation.h"

using Measure::LabValue;
using Measure::Measurement;
using Measure::Model;
using Measure::RGBValue;

namespace {

// A reflectance on `count` bands from `start` nm in 10 nm steps.
std::shared_ptr<TOneMeasurement> spectrum(double level, int count = 36, double start = 380.0)
{
    std::vector<double> wavelengths, values;
    for (int i = 0; i < count; ++i) {
        wavelengths.push_back(start + 10.0 * i);
        values.push_back(std::min(0.9, level + 0.01 * i));
    }
    return std::make_shared<TReflectionSpectrum>(TSpectrum(wavelengths, values), nullptr);
}

Measurement cgatsReading(double level)
{
    return Measurement(spectrum(level), "");
}
Measurement cgatsLabOnly(double L, double a, double b)
{
    return Measurement(RGBValue(), LabValue(L, a, b));
}

std::shared_ptr<TCgats> parse(const std::string& text)
{
    return std::make_shared<TCgats>(text.data(), text.size());
}

class IvrolekModelCgats : public ::testing::Test {
protected:
    // A chart layout of `samples` patches in tables of rows x columns.
    std::shared_ptr<Model> chart(const std::string& name, int samples, int rows, int columns)
    {
        EXPECT_TRUE(IvrolekTest::addChart(name, IvrolekTest::chartText(samples, rows, columns, 1, true)));
        std::shared_ptr<Model> model = Model::newFromLayout(name, "");
        EXPECT_EQ(model->error(), Model::NoError);
        return model;
    }
    static void measureAll(Model& model, double level = 0.2)
    {
        for (unsigned int s = 0; s < model.nrSamples(); ++s)
            ASSERT_EQ(model.addMeasurement(s, Measure::Measured, cgatsReading(level + 0.001 * s), false, ""), 0);
    }
    IvrolekTest::Installation installation;
};

TEST(IvrolekModelCgatsPage, PageExports)
{
    // A page of 10 samples four columns wide: a block of 4 x 2 and one of 2 x 1.
    IvrolekTest::Installation installation(IvrolekTest::resourceChart(
        "Ten_Chart", "Gretag EyeOne IO", {{{{4, 2, 10, 10, 8, 8}, {2, 1, 10, 26, 8, 8}}}}));
    const std::shared_ptr<Model> model = Model::newFromLayout("Ten_Chart", "");
    ASSERT_EQ(model->error(), Model::NoError);
    ASSERT_EQ(model->nrSamples(), 10u);
    ASSERT_EQ(model->nrColumns(Measure::DefaultLayout, 0), 4u);
    for (unsigned int s : {0u, 1u, 3u})
        model->addMeasurement(s, Measure::Measured, cgatsReading(0.3), false, "");

    const std::shared_ptr<TCgats> coordinates = model->saveDeviceCoordinatesToCgats(0, {});
    EXPECT_EQ(coordinates->GetNrSamples(0), 10);
    EXPECT_EQ(coordinates->GetNrOfRows(), 3);
    EXPECT_EQ(coordinates->GetNrOfCols(), 4);
    EXPECT_EQ(coordinates->GetNrOfPages(), 1);
    EXPECT_FALSE(coordinates->ContainsLab(0));

    // Samples 0, 1 and 3 have readings: both forms write those three, in walk order, and
    // leave out the unmeasured ones (no reading is made up for them).
    for (bool labOnly : {false, true}) {
        SCOPED_TRACE(labOnly ? "CIELAB only" : "with spectra");
        const std::shared_ptr<TCgats> measured =
            model->saveMeasurementsToCgats(0, Measure::Measured, labOnly, {}, false);
        ASSERT_TRUE(measured);
        ASSERT_EQ(measured->GetNrSamples(0), 3);
        EXPECT_EQ(measured->ContainsWaveLengths(0), !labOnly);
        EXPECT_EQ(measured->GetNrOfRows(), 1);
        const unsigned int written[] = {0, 1, 3};
        for (int row = 0; row < 3; ++row) {
            const Measure::Sample& sample = model->sample(written[row]);
            std::vector<double> device(4);
            ASSERT_EQ(measured->GetCoordinates(0, row, device.data()), 0);
            EXPECT_EQ(device, sample.deviceCoordinates()) << row;
            double lab[3] = {0, 0, 0};
            ASSERT_EQ(measured->GetLab(0, row, lab), 0);
            EXPECT_NEAR(lab[0], sample.measurement(Measure::Measured).lab().L(), 1e-9) << row;
        }
    }

    // Without any reading nothing is written.
    EXPECT_FALSE(Model::newFromLayout("Ten_Chart", "")
                     ->saveMeasurementsToCgats(0, Measure::Measured, false, {}, false));
}

// The samples of the table layout's walk, in walk order.
std::vector<unsigned int> walkOf(const Model& model)
{
    std::vector<unsigned int> walk;
    for (Model::Iterator it = model.iterator(Measure::DefaultLayout); !it.end(); ++it)
        walk.push_back(it.sampleNr());
    return walk;
}

// An export of the table layout (page: -1 all) as a file: each row is the sample its SAMPLE_ID
// names by its place in the layout walk (ids, hand-worked), with that sample's device values
// and reading, and LittleCMS reads the same numbers and cells. With spectra, the file is then
// loaded by position into a fresh model: every reading lands on its own patch, the others are
// missing.
void checkExportAndLoadByPosition(const Model& model, int page, bool labOnly, const std::vector<int>& ids,
                                  unsigned int missingAfterLoad)
{
    static const char* const fields[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L", "LAB_A", "LAB_B"};
    const std::vector<unsigned int> walk = walkOf(model);
    const std::shared_ptr<TCgats> out =
        const_cast<Model&>(model).saveMeasurementsToCgats(page, Measure::Measured, labOnly, {}, false);
    ASSERT_TRUE(out);
    TestSupport::TempDir dir;
    const std::string path = (dir / "partly.it8").string();
    ASSERT_EQ(out->SaveAs(path.c_str()), 0);
    const auto file = std::make_shared<TCgats>(path.c_str());
    ASSERT_EQ(file->GetErrorCode(), 0) << file->GetErrorMsg();
    const TestSupport::LcmsIt8 it8(path);
    ASSERT_TRUE(it8);
    ASSERT_EQ(file->GetNrSamples(0), static_cast<int>(ids.size()));
    ASSERT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), static_cast<double>(ids.size()));
    const int idColumn = it8.findDataFormat("SAMPLE_ID");
    ASSERT_GE(idColumn, 0);
    for (std::size_t row = 0; row < ids.size(); ++row) {
        const int r = static_cast<int>(row);
        ASSERT_EQ(file->GetSampleID(0, r), std::to_string(ids[row])) << row;
        ASSERT_STREQ(it8.dataRowCol(r, idColumn), std::to_string(ids[row]).c_str()) << row;
        const Measure::Sample& sample = model.sample(walk.at(static_cast<std::size_t>(ids[row] - 1)));
        std::vector<double> device(4);
        double lab[3] = {0, 0, 0};
        ASSERT_EQ(file->GetCoordinates(0, r, device.data()), 0);
        ASSERT_EQ(file->GetLab(0, r, lab), 0);
        ASSERT_EQ(device, sample.deviceCoordinates()) << row;
        ASSERT_NEAR(lab[0], sample.measurement(Measure::Measured).lab().L(), 1e-9) << row;
        const double ours[] = {device[0], device[1], device[2], device[3], lab[0], lab[1], lab[2]};
        for (int f = 0; f < 7; ++f)
            ASSERT_NEAR(it8.value(r, fields[f]), ours[f], 1e-9 * std::max(1.0, std::fabs(ours[f])))
                << row << " " << fields[f];
    }
    if (labOnly)
        return;
    const std::shared_ptr<Model> fresh = Model::newFromLayout("FOGRA39L table", "");
    unsigned int missing = 0;
    ASSERT_TRUE(fresh->loadPageMeasurementsFromCgats(file, -1, &missing, {}, Measure::Measured, "", false));
    EXPECT_EQ(missing, missingAfterLoad);
    for (unsigned int s = 0; s < model.nrSamples(); ++s) {
        const Measurement& want = model.sample(s).measurement(Measure::Measured);
        const Measurement& got = fresh->sample(s).measurement(Measure::Measured);
        ASSERT_EQ(got.empty(), want.empty()) << "sample " << s;
        if (got.empty())
            continue;
        ASSERT_NEAR(got.lab().L(), want.lab().L(), 1e-9) << "sample " << s;
        ASSERT_NEAR(got.lab().b(), want.lab().b(), 1e-9) << "sample " << s;
        ASSERT_EQ(got.measurement()->GetCoord(), fresh->sample(s).deviceCoordinates()) << "sample " << s;
    }
}

std::vector<int> idRange(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// The demo table layout after a run cancelled on page 1, page 1 measured again, page 2 left and
// page 3 measured: every measured sample is written, in both forms, and no other. LittleCMS reads
// the file; the device values are the layout file's own texts.
TEST_F(IvrolekModelCgats, PartlyMeasuredChartWritesWhatWasMeasuredInAnyLocale)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("FOGRA39L table", "");
    ASSERT_EQ(model->error(), Model::NoError);
    ASSERT_EQ(model->nrSamples(), 1617u);
    const auto measurePage = [&](unsigned int page, unsigned int upTo, double level) {
        unsigned int n = 0;
        for (Model::Iterator it = model->pageIterator(Measure::DefaultLayout, page); !it.end() && n < upTo; ++it, ++n)
            ASSERT_EQ(model->addMeasurement(it.sampleNr(), Measure::Measured,
                                            cgatsReading(level + 0.0001 * it.sampleNr()), false, ""),
                      0);
    };
    measurePage(0, 100, 0.1); // the cancelled run
    measurePage(0, 588, 0.2); // page 1 again
    measurePage(2, 441, 0.3); // page 3
    std::vector<unsigned int> measured;
    for (unsigned int s = 0; s < 1617; ++s)
        if (model->sample(s).measurement(Measure::Measured).measurement())
            measured.push_back(s);
    ASSERT_EQ(measured.size(), 1029u);

    const std::string layoutText =
        TestSupport::readFile(TestSupport::dataDir() / "cms" / "layout" / "FOGRA39L_table.it8");
    const char* const inks[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    for (bool labOnly : {false, true}) {
        SCOPED_TRACE(labOnly ? "CIELAB only" : "with spectra");
        const std::shared_ptr<TCgats> out = model->saveMeasurementsToCgats(-1, Measure::Measured, labOnly, {}, false);
        ASSERT_TRUE(out);
        const std::string text = out->WriteToBuffer();
        const TestSupport::LcmsIt8 it8(text.data(), text.size());
        ASSERT_TRUE(it8);
        ASSERT_EQ(it8.propertyDbl("NUMBER_OF_SETS"), 1029.0);
        EXPECT_EQ(it8.findDataFormat("nm380") >= 0, !labOnly);
        for (const char* ink : inks) {
            const std::vector<std::string> layoutValues = TestSupport::cgatsFieldTexts(layoutText, ink);
            const std::vector<std::string> written = TestSupport::cgatsFieldTexts(text, ink);
            ASSERT_EQ(written.size(), measured.size()) << ink;
            for (std::size_t row = 0; row < measured.size(); ++row)
                ASSERT_EQ(written[row], layoutValues[measured[row]]) << ink << " row " << row;
        }
        for (std::size_t row = 0; row < measured.size(); ++row) {
            const Measurement& m = model->sample(measured[row]).measurement(Measure::Measured);
            ASSERT_NEAR(it8.value(static_cast<int>(row), "LAB_L"), m.lab().L(), 1e-6) << row;
            ASSERT_NEAR(it8.value(static_cast<int>(row), "LAB_B"), m.lab().b(), 1e-6) << row;
            ASSERT_GT(it8.value(static_cast<int>(row), "LAB_L"), 0.0) << row;
        }
    }
    // Each row is the sample of its SAMPLE_ID, page 3's samples by their places 1177 to 1617 in
    // the walk, so that the file loads back by position onto the patches it was measured on.
    std::vector<int> ids = idRange(1, 588);
    const std::vector<int> page3 = idRange(1177, 1617);
    ids.insert(ids.end(), page3.begin(), page3.end());
    for (bool labOnly : {false, true}) {
        SCOPED_TRACE(labOnly ? "CIELAB only, loaded" : "with spectra, loaded");
        checkExportAndLoadByPosition(*model, -1, labOnly, ids, 588);
    }

    // The layout reference holds a value for every sample: all of them are written.
    const std::shared_ptr<TCgats> reference =
        model->saveMeasurementsToCgats(-1, Measure::LayoutReference, true, {}, false);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetNrSamples(0), 1617);
}

// Exports of the table layout (pages of 588, 588 and 441 samples) measured from the start of a
// page on: a run that ended on page 1 writes SAMPLE_IDs 1 to n as ever, page 3 begun alone
// writes its samples' places in the whole walk; both load back onto their patches.
TEST_F(IvrolekModelCgats, BegunPagesExportAndLoadBackByPosition)
{
    struct Case {
        const char* what;
        unsigned int page, count; // measured: the first count samples of page
        int exported;             // page exported, -1 all
        std::vector<int> ids;
        unsigned int missing;
    } cases[] = {
        {"a run ended on page 1", 0, 100, -1, idRange(1, 100), 1517},
        {"page 3 begun alone", 2, 60, 2, idRange(1177, 1236), 1557},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<Model> model = Model::newFromLayout("FOGRA39L table", "");
        ASSERT_EQ(model->error(), Model::NoError);
        unsigned int n = 0;
        for (Model::Iterator it = model->pageIterator(Measure::DefaultLayout, c.page); !it.end() && n < c.count;
             ++it, ++n)
            ASSERT_EQ(model->addMeasurement(it.sampleNr(), Measure::Measured,
                                            cgatsReading(0.1 + 0.0002 * it.sampleNr()), false, ""),
                      0);
        checkExportAndLoadByPosition(*model, c.exported, false, c.ids, c.missing);
    }
}

// The data rows of a CGATS text as tokens, to be edited by hand as an integrator would, and
// written back.
struct EditableCgats {
    explicit EditableCgats(const std::string& text)
    {
        const std::size_t format = text.find("BEGIN_DATA_FORMAT");
        const std::size_t formatEnd = text.find("END_DATA_FORMAT", format);
        std::istringstream names(text.substr(format + 17, formatEnd - format - 17));
        for (std::string name; names >> name;)
            fields.push_back(name);
        const std::size_t data = text.find("\nBEGIN_DATA\n", formatEnd) + 12;
        const std::size_t dataEnd = text.find("END_DATA\n", data);
        head = text.substr(0, data);
        tail = text.substr(dataEnd);
        std::istringstream lines(text.substr(data, dataEnd - data));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream tokens(line);
            rows.emplace_back();
            for (std::string token; tokens >> token;)
                rows.back().push_back(token);
        }
    }
    std::size_t column(const std::string& field) const
    {
        return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
    }
    std::string& cell(std::size_t row, const std::string& field) { return rows.at(row).at(column(field)); }
    std::string text() const
    {
        std::string out = head;
        for (const std::vector<std::string>& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                out += (i ? " " : "") + row[i];
            out += "\n";
        }
        // NUMBER_OF_SETS follows the rows an edit keeps.
        const std::string sets = "NUMBER_OF_SETS ";
        const std::size_t at = out.find("\n" + sets);
        if (at != std::string::npos) {
            const std::size_t end = out.find('\n', at + 1);
            out.replace(at + 1, end - at - 1, sets + std::to_string(rows.size()));
        }
        return out + tail;
    }

    std::vector<std::string> fields;
    std::string head, tail;
    std::vector<std::vector<std::string>> rows;
};

// The FOGRA39L table layout with readings on pages 1 and 3 (1,029 of its 1,617 samples), or on
// all of them, exported with CIELAB only.
std::string fogra39Export(bool whole)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("FOGRA39L table", "");
    for (unsigned int page = 0; page < 3; ++page)
        for (Model::Iterator it = model->pageIterator(Measure::DefaultLayout, page); !it.end(); ++it)
            if (whole || page != 1)
                model->addMeasurement(it.sampleNr(), Measure::Measured,
                                      cgatsReading(0.1 + 0.0002 * it.sampleNr()), false, "");
    return model->saveMeasurementsToCgats(-1, Measure::Measured, true, {}, false)->WriteToBuffer();
}

// Exports of the table layout edited by hand, loaded by position into a fresh model: each is
// placed right (every row's reading on the patch its SAMPLE_ID names, or on the row's own place
// in the walk for a whole chart whose identifiers place nothing), or refused with its reason and
// nothing stored. LittleCMS reads each edited file's cells: the place, device values and CIELAB
// each row must land with come from its reading, not from the model's own.
TEST_F(IvrolekModelCgats, ImportByPositionPlacesRightOrRefuses)
{
    enum Outcome { ById, ByRow, Refused };
    struct Case {
        const char* what;
        bool whole; // the whole chart measured, else pages 1 and 3
        std::function<void(EditableCgats&)> edit;
        Outcome outcome;
        std::string reason; // part of the refusal's log line
        int page = -1;      // the page loaded, -1 the whole chart
    };
    // Row 601 of the partly measured export is sample 1189 of the walk (page 3's 13th).
    const auto setId601 = [](const std::string& id) {
        return [id](EditableCgats& f) { f.cell(600, "SAMPLE_ID") = id; };
    };
    const auto reverse = [](EditableCgats& f) { std::reverse(f.rows.begin(), f.rows.end()); };
    // Two rows' device values swapped, their identifiers and readings kept.
    const auto swapDevice = [](std::size_t a, std::size_t b) {
        return [a, b](EditableCgats& f) {
            for (const char* ink : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
                std::swap(f.cell(a, ink), f.cell(b, ink));
        };
    };
    const Case cases[] = {
        {"as exported", false, [](EditableCgats&) {}, ById, ""},
        {"rows reordered, identifiers kept", false, reverse, ById, ""},
        {"whole chart reordered, identifiers kept", true, reverse, ById, ""},
        {"a duplicate identifier", false, setId601("1188"), Refused,
         "SAMPLE_ID 1188 of row 601 is that of row 600 as well"},
        {"an identifier that is no number", false, setId601("A601"), Refused,
         "SAMPLE_ID \"A601\" of row 601 is no whole number"},
        {"an identifier beyond the chart", false, setId601("1618"), Refused,
         "SAMPLE_ID 1618 of row 601 is not one of the places 1 to 1617"},
        {"a decimal identifier", false, setId601("1189.0"), Refused,
         "SAMPLE_ID \"1189.0\" of row 601 is no whole number"},
        {"an identifier 0", false, setId601("0"), Refused,
         "SAMPLE_ID 0 of row 601 is not one of the places 1 to 1617"},
        // Page 3 (places 1177 to 1617) short of its last row, its first row on the place before
        // the page (a whole page would be placed row by row).
        {"page 3 alone, an identifier on the place before it", false,
         [](EditableCgats& f) {
             f.rows.erase(f.rows.begin(), f.rows.begin() + 588);
             f.rows.pop_back();
             f.cell(0, "SAMPLE_ID") = "1176";
         },
         Refused, "SAMPLE_ID 1176 of row 1 is not one of the places 1177 to 1617", 2},
        {"whole chart in walk order, one identifier no number", true,
         [](EditableCgats& f) { f.cell(600, "SAMPLE_ID") = "A601"; }, ByRow, ""},
        {"whole chart in walk order, a duplicate identifier", true,
         [](EditableCgats& f) { f.cell(600, "SAMPLE_ID") = "600"; }, ByRow, ""},
        {"whole chart reordered, no number as identifier", true,
         [&reverse](EditableCgats& f) {
             reverse(f);
             f.cell(0, "SAMPLE_ID") = "A1";
         },
         Refused, "row 1 (SAMPLE_ID A1) does not hold the device values of the sample at place 1 "},
        {"device values of two rows swapped", false, swapDevice(0, 700), Refused,
         "row 1 (SAMPLE_ID 1) does not hold the device values of the sample at place 1 "},
        {"whole chart, device values swapped, identifiers no numbers", true,
         [&swapDevice](EditableCgats& f) {
             swapDevice(3, 4)(f);
             f.cell(0, "SAMPLE_ID") = "first";
         },
         Refused, "row 4 (SAMPLE_ID 4) does not hold the device values of the sample at place 4 "},
    };
    const std::string exports[] = {fogra39Export(false), fogra39Export(true)};
    const std::shared_ptr<Model> layout = Model::newFromLayout("FOGRA39L table", "");
    const std::vector<unsigned int> walk = walkOf(*layout);
    ASSERT_EQ(walk.size(), 1617u);
    static const char* const inks[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};
    TestSupport::TempDir dir;
    // One case; a failed assertion ends that case only.
    const auto check = [&](const Case& c) {
        EditableCgats edited(exports[c.whole ? 1 : 0]);
        ASSERT_EQ(edited.rows.size(), c.whole ? 1617u : 1029u);
        c.edit(edited);
        ASSERT_TRUE(c.outcome == Refused || c.page < 0) << "page loads are checked for refusals only";
        const std::string path = (dir / "edited.it8").string();
        TestSupport::writeFile(path, edited.text());
        const auto file = std::make_shared<TCgats>(path.c_str());
        ASSERT_EQ(file->GetErrorCode(), 0) << file->GetErrorMsg();
        const TestSupport::LcmsIt8 it8(path);
        ASSERT_TRUE(it8);
        const int rows = static_cast<int>(it8.propertyDbl("NUMBER_OF_SETS"));
        ASSERT_EQ(rows, static_cast<int>(edited.rows.size()));

        const std::shared_ptr<Model> fresh = Model::newFromLayout("FOGRA39L table", "");
        installation.log().clear();
        unsigned int missing = 12345;
        const bool loaded =
            fresh->loadPageMeasurementsFromCgats(file, c.page, &missing, {}, Measure::Measured, "", false);
        const std::vector<std::string> errors = installation.log().errors();
        unsigned int stored = 0;
        for (unsigned int s = 0; s < 1617; ++s)
            stored += fresh->sample(s).measurement(Measure::Measured).empty() ? 0 : 1;
        if (c.outcome == Refused) {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(stored, 0u);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("Error in Measure::Model::loadPageMeasurementsFromCgats() - "),
                      std::string::npos);
            EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
            return;
        }
        ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors[0]);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(stored, static_cast<unsigned int>(rows));
        EXPECT_EQ(missing, 1617u - static_cast<unsigned int>(rows));
        const int idColumn = it8.findDataFormat("SAMPLE_ID");
        for (int r = 0; r < rows; ++r) {
            const int place = c.outcome == ById ? std::atoi(it8.dataRowCol(r, idColumn)) - 1 : r;
            ASSERT_GE(place, 0) << r;
            const Measure::Sample& sample = fresh->sample(walk.at(static_cast<std::size_t>(place)));
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(sample.deviceCoordinates()[static_cast<std::size_t>(k)], it8.value(r, inks[k]))
                    << "row " << r + 1;
            ASSERT_NEAR(sample.measurement(Measure::Measured).lab().L(), it8.value(r, "LAB_L"), 1e-6)
                << "row " << r + 1;
            ASSERT_NEAR(sample.measurement(Measure::Measured).lab().b(), it8.value(r, "LAB_B"), 1e-6)
                << "row " << r + 1;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}

TEST_F(IvrolekModelCgats, OneSampleWithoutSpectrumDropsAllSpectra)
{
    const std::shared_ptr<Model> model = chart("ten", 10, 3, 4);
    measureAll(*model);
    Measurement noSpectrum;
    noSpectrum.setMeasurement(std::make_shared<TLABMeasurement>(50, 0, 0, nullptr, nullptr, nullptr, nullptr),
                              "");
    ASSERT_EQ(model->addMeasurement(4, Measure::Measured, noSpectrum, false, ""), 0);
    const std::shared_ptr<TCgats> out =
        model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetNrSamples(0), 10);
    EXPECT_FALSE(out->ContainsWaveLengths(0));
    EXPECT_TRUE(out->ContainsLab(0));
}

TEST_F(IvrolekModelCgats, ChannelMaskOutAndBack)
{
    const std::shared_ptr<Model> model = chart("ten", 10, 3, 4);
    measureAll(*model);
    const std::vector<bool> mask{false, false, true, false};
    const std::shared_ptr<TCgats> out =
        model->saveMeasurementsToCgats(-1, Measure::Measured, false, mask, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetNrProcessColors(0) + out->GetNrSpotColors(0), 1);
    double y = -1;
    ASSERT_EQ(
        out->ContainsProcessColors(0) ? out->GetCoordinates(0, 7, &y) : out->GetSpotCoordinates(0, 7, &y), 0);
    EXPECT_NEAR(y, 20.0, 1e-9);

    const std::shared_ptr<Model> target = Model::newFromLayout("ten", "");
    QSignalSpy spy(target.get(), &Model::dataChanged);
    unsigned int missing = 99;
    ASSERT_TRUE(target->loadPageMeasurementsFromCgats(out, -1, &missing, mask, Measure::Measured, "", false));
    EXPECT_EQ(missing, 0u);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 123456u);
    for (unsigned int s = 0; s < 10; ++s) {
        const Measurement& m = target->sample(s).measurement(Measure::Measured);
        ASSERT_TRUE(m.measurement()) << s;
        const std::vector<double> expected{1.0, 1.0, s % 5 * 10.0, 1.0};
        ASSERT_EQ(m.measurement()->GetCoord().size(), 4u);
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(m.measurement()->GetCoord()[c], expected[c], 1e-9) << s;
        EXPECT_NEAR(m.lab().L(), model->sample(s).measurement(Measure::Measured).lab().L(), 1e-3);
    }
}

TEST_F(IvrolekModelCgats, MergingDuplicates)
{
    // Samples 0 and 2 share their device values.
    const std::string text = IvrolekTest::chartText(3, 1, 3, 1, true, "Gretag EyeOne IO",
                                                    {{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 0, 0}});
    ASSERT_TRUE(IvrolekTest::addChart("duplicates", text));
    const std::shared_ptr<Model> model = Model::newFromLayout("duplicates", "");
    ASSERT_EQ(model->error(), Model::NoError);
    ASSERT_EQ(model->addMeasurement(0, Measure::Measured, cgatsLabOnly(50, 0, 0), false, ""), 0);
    ASSERT_EQ(model->addMeasurement(1, Measure::Measured, cgatsLabOnly(70, 5, 5), false, ""), 0);
    ASSERT_EQ(model->addMeasurement(2, Measure::Measured, cgatsLabOnly(52, 2, 0), false, ""), 0);
    const std::shared_ptr<TCgats> merged =
        model->saveMeasurementsToCgats(-1, Measure::Measured, true, {}, true);
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->GetNrSamples(0), 2);
    double lab[3];
    ASSERT_EQ(merged->GetLab(0, 0, lab), 0);
    EXPECT_EQ(std::vector<double>(lab, lab + 3), (std::vector<double>{51, 1, 0}));
    ASSERT_EQ(merged->GetLab(0, 1, lab), 0);
    EXPECT_EQ(lab[0], 70);

    // With spectra: the mean spectrum and its CIELAB.
    for (unsigned int s = 0; s < 3; ++s)
        model->addMeasurement(s, Measure::Measured, cgatsReading(0.1 * (s + 1)), false, "");
    const std::shared_ptr<TCgats> spectral =
        model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, true);
    ASSERT_TRUE(spectral);
    ASSERT_EQ(spectral->GetNrSamples(0), 2);
    std::vector<double> values(36);
    ASSERT_EQ(spectral->GetSpectrum(0, 0, values.data()), 0);
    EXPECT_NEAR(values[0], 0.2, 1e-9);
    const Measurement mean(spectrum(0.2), "");
    ASSERT_EQ(spectral->GetLab(0, 0, lab), 0);
    EXPECT_NEAR(lab[0], mean.lab().L(), 1e-6);
    EXPECT_NEAR(lab[2], mean.lab().b(), 1e-6);
}

TEST_F(IvrolekModelCgats, AddCgatsRefusals)
{
    const std::shared_ptr<Model> model = chart("ten", 10, 3, 4);
    const std::string prefix = "Error in Measure::Model::addCgats() - ";
    const std::shared_ptr<TCgats> good =
        model->saveMeasurementsToCgats(-1, Measure::LayoutReference, true, {}, false);
    ASSERT_TRUE(good);
    // The model's samples and CIELAB values with sample 7's cyan moved.
    const auto shifted = [&model](double delta) {
        TCgats::Rows coordinates, lab;
        for (unsigned int s = 0; s < model->nrSamples(); ++s) {
            coordinates.push_back(model->sample(s).deviceCoordinates());
            lab.push_back({50, 0, 0});
        }
        coordinates[7][0] += delta;
        return std::make_shared<TCgats>(100.0, 0.0, coordinates, lab, TCgats::Rows(), TCgats::Rows(),
                                        std::vector<double>(), std::vector<std::string>(),
                                        std::vector<std::string>(), 0, 0, 0, false);
    };
    struct Case {
        const char* what;
        std::shared_ptr<TCgats> file;
        int result;
        std::string line;
    } cases[] = {
        {"null", nullptr, -1, prefix + "invalid argument"},
        {"no measurements", model->saveDeviceCoordinatesToCgats(-1, {}), -1, prefix + "no measurements"},
        {"one sample too many",
         IvrolekTest::addChart("eleven", IvrolekTest::chartText(11, 3, 4, 1, true))
             ? Model::newFromLayout("eleven", "")
                   ->saveMeasurementsToCgats(-1, Measure::LayoutReference, true, {}, false)
             : nullptr,
         -1, prefix + "wrong number of samples"},
        {"fewer channels",
         model->saveMeasurementsToCgats(-1, Measure::LayoutReference, true, {true, true, false, false},
                                        false),
         -1, prefix + "wrong number of device coordinates"},
        {"0.0625 away", shifted(0.0625), 0, ""},
        {"0.0625 below", shifted(-0.0625), 0, ""},
        {"0.125 away", shifted(0.125), -1, prefix + "data not compatible"},
    };
    for (const Case& c : cases) {
        installation.log().clear();
        EXPECT_EQ(model->addCgats(Measure::Measured, c.file.get()), c.result) << c.what;
        const std::vector<std::string> lines = installation.log().errors();
        EXPECT_EQ(lines, c.line.empty() ? std::vector<std::string>() : std::vector<std::string>{c.line})
            << c.what;
    }
    const std::shared_ptr<TCgats> broken = parse("CGATS.17\nBEGIN_DATA\n");
    installation.log().clear();
    EXPECT_EQ(model->addCgats(Measure::Measured, broken.get()), -1);
    ASSERT_EQ(installation.log().errors().size(), 1u);
    EXPECT_EQ(installation.log().errors()[0], prefix + "cgats error: " + broken->GetErrorMsg());

    // A model in error refuses without a line.
    installation.log().clear();
    const std::shared_ptr<Model> failed = Model::newFromLayout("missing", "");
    installation.log().clear();
    EXPECT_EQ(failed->addCgats(Measure::Measured, good.get()), -1);
    EXPECT_TRUE(installation.log().errors().empty());
}

TEST_F(IvrolekModelCgats, FailingAddCgatsChangesNothing)
{
    const std::shared_ptr<Model> model = chart("ten", 10, 3, 4);
    measureAll(*model, 0.4);
    std::vector<double> before;
    for (unsigned int s = 0; s < 10; ++s)
        before.push_back(model->sample(s).measurement(Measure::Measured).lab().L());
    const std::shared_ptr<TCgats> file =
        model->saveMeasurementsToCgats(-1, Measure::LayoutReference, true, {}, false);
    QSignalSpy spy(model.get(), &Model::dataChanged);
    installation.log().clear();
    // No sample can store under the lowest-type lookup value: the file is refused as a whole.
    EXPECT_EQ(model->addCgats(Measure::AnyMeasurementType, file.get()), -1);
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{"Error in Measure::Model::addCgats() - error adding measurements"});
    EXPECT_EQ(spy.count(), 0);
    for (unsigned int s = 0; s < 10; ++s)
        EXPECT_EQ(model->sample(s).measurement(Measure::Measured).lab().L(), before[s]);
    EXPECT_EQ(model->addCgats(Measure::Measured, file.get()), 0);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(IvrolekModelCgats, PageImport)
{
    const std::shared_ptr<Model> model = chart("sixty", 60, 4, 6);
    ASSERT_EQ(model->nrPages(Measure::DefaultLayout), 3u);
    ASSERT_EQ(model->nrSamples(2, Measure::DefaultLayout), 12u);
    const std::shared_ptr<TCgats> page2 =
        model->saveMeasurementsToCgats(2, Measure::LayoutReference, true, {}, false);
    ASSERT_TRUE(page2);
    ASSERT_EQ(page2->GetNrSamples(0), 12);
    unsigned int missing = 9;
    ASSERT_TRUE(model->loadPageMeasurementsFromCgats(page2, 2, &missing, {}, Measure::Measured, "", false));
    EXPECT_EQ(missing, 0u);
    for (unsigned int s = 0; s < 60; ++s) {
        const Measurement& m = model->sample(s).measurement(Measure::Measured);
        EXPECT_EQ(m.empty(), s < 48) << s;
        if (!m.empty()) {
            EXPECT_NEAR(m.lab().L(), model->sample(s).measurement(Measure::LayoutReference).lab().L(), 1e-6)
                << s;
        }
    }

    // A file of the page's first half (the export of a run cancelled there): the rest of the
    // page is counted missing.
    const std::shared_ptr<Model> half = chart("sixty half", 60, 4, 6);
    for (unsigned int s = 0; s < 12; ++s)
        ASSERT_EQ(half->addMeasurement(s, Measure::Measured, cgatsLabOnly(40.0 + s, 0, 0), false, ""), 0);
    const std::shared_ptr<TCgats> page0 =
        half->saveMeasurementsToCgats(0, Measure::Measured, true, {}, false);
    ASSERT_TRUE(page0);
    ASSERT_EQ(page0->GetNrSamples(0), 12);
    QSignalSpy spy(model.get(), &Model::dataChanged);
    ASSERT_TRUE(
        model->loadPageMeasurementsFromCgats(page0, 0, &missing, {}, Measure::Measured, "named", false));
    EXPECT_EQ(missing, 12u);
    EXPECT_EQ(spy.count(), 1);
    for (unsigned int s = 0; s < 24; ++s)
        EXPECT_EQ(model->sample(s).measurement(std::string("named")).empty(), s >= 12) << s;
    EXPECT_NEAR(model->sample(11).measurement(std::string("named")).lab().L(), 51.0, 1e-9);

    // Page 2's file onto page 0: its identifiers are no places of page 0, and its 12 rows are
    // not page 0's 24 samples. It is refused, nothing stored.
    installation.log().clear();
    EXPECT_FALSE(
        model->loadPageMeasurementsFromCgats(page2, 0, &missing, {}, Measure::Measured, "other", false));
    ASSERT_EQ(installation.log().errors().size(), 1u);
    EXPECT_NE(installation.log().errors()[0].find("SAMPLE_ID 49 of row 1 is not one of the places 1 to 24"),
              std::string::npos)
        << installation.log().errors()[0];
    for (unsigned int s = 0; s < 60; ++s)
        EXPECT_TRUE(model->sample(s).measurement(std::string("other")).empty()) << s;
    EXPECT_EQ(spy.count(), 1);

    // A file in error is refused.
    installation.log().clear();
    EXPECT_FALSE(model->loadPageMeasurementsFromCgats(parse("no cgats"), 0, &missing, {}, Measure::Measured,
                                                      "", false));
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{
                  "Error in Measure::Model::loadPageMeasurementsFromCgats() - error in cgats file"});
}

TEST_F(IvrolekModelCgats, MatchByCoordinates)
{
    const std::shared_ptr<Model> model = chart("sixty", 60, 4, 6);
    // Samples 50 to 59 of another chart carry the same device values as samples 50 to 59 here.
    const std::shared_ptr<TCgats> page2 =
        model->saveMeasurementsToCgats(2, Measure::LayoutReference, true, {}, false);
    const std::shared_ptr<Model> target = chart("sixty again", 60, 4, 6);
    unsigned int missing = 0;
    ASSERT_TRUE(target->loadPageMeasurementsFromCgats(page2, -1, &missing, {}, Measure::Measured, "", true));
    for (unsigned int s = 0; s < 60; ++s)
        EXPECT_EQ(target->sample(s).measurement(Measure::Measured).empty(), s < 48) << s;
}

TEST_F(IvrolekModelCgats, OtherSpectralGridsAreWrittenOnTheKernelGrid)
{
    const std::shared_ptr<Model> model = chart("ten", 10, 3, 4);
    for (unsigned int s = 0; s < 10; ++s)
        model->addMeasurement(s, Measure::Measured, Measurement(spectrum(0.3, 31, 400.0), ""), false, "");
    const std::shared_ptr<TCgats> out =
        model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, false);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->GetNrWaveLengths(0), 36);
    std::vector<double> values(36);
    ASSERT_EQ(out->GetSpectrum(0, 0, values.data()), 0);
    EXPECT_NEAR(values[2], 0.30, 1e-9);  // 400 nm
    EXPECT_NEAR(values[12], 0.40, 1e-9); // 500 nm
}

TEST_F(IvrolekModelCgats, ExportReadByLittleCmsInAnyLocale)
{
    const std::shared_ptr<Model> model = chart("sixty", 60, 4, 6);
    measureAll(*model);
    const std::shared_ptr<TCgats> out =
        model->saveMeasurementsToCgats(-1, Measure::Measured, false, {}, false);
    ASSERT_TRUE(out);
    const std::string text = out->WriteToBuffer();
    const TestSupport::LcmsIt8 it8(text.data(), text.size());
    ASSERT_TRUE(it8) << text.substr(0, 400);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_ROWS"), 4.0);
    EXPECT_EQ(it8.propertyDbl("NUMBER_OF_COLUMNS"), 6.0);
    for (int w = 380; w <= 730; w += 10)
        EXPECT_GE(it8.findDataFormat(("nm" + std::to_string(w)).c_str()), 0) << w;
    EXPECT_LT(it8.findDataFormat("nm740"), 0);
    int row = 0;
    for (Model::Iterator it = model->iterator(Measure::DefaultLayout); !it.end(); ++it, ++row) {
        const Measure::Sample& s = it.sample();
        const Measurement& m = s.measurement(Measure::Measured);
        EXPECT_NEAR(it8.value(row, "CMYK_C"), s.deviceCoordinates()[0], 1e-9);
        EXPECT_NEAR(it8.value(row, "CMYK_M"), s.deviceCoordinates()[1], 1e-9);
        EXPECT_NEAR(it8.value(row, "LAB_L"), m.lab().L(), 1e-6);
        EXPECT_NEAR(it8.value(row, "LAB_B"), m.lab().b(), 1e-6);
        const std::vector<double> spectral = m.measurement()->GetUniformSpectrum(nullptr, nullptr, nullptr);
        EXPECT_NEAR(it8.value(row, "nm380"), spectral[0], 1e-9);
        EXPECT_NEAR(it8.value(row, "nm730"), spectral[35], 1e-9);
    }
    EXPECT_EQ(row, 60);
}

TEST_F(IvrolekModelCgats, CharacterisationFileOntoTheTableLayout)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("FOGRA39L table", "");
    ASSERT_EQ(model->error(), Model::NoError);
    const TCgats file("/usr/share/color/icc/FOGRA39L.ti3");
    ASSERT_EQ(file.GetErrorCode(), 0) << file.GetErrorMsg();
    QSignalSpy spy(model.get(), &Model::dataChanged);
    ASSERT_EQ(model->addCgats(Measure::Measured, &file), 0)
        << (installation.log().errors().empty() ? "" : installation.log().errors()[0]);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 123456u);
    const TestSupport::LcmsIt8 it8("/usr/share/color/icc/FOGRA39L.ti3");
    ASSERT_TRUE(it8);
    double worst = 0.0;
    for (unsigned int s = 0; s < model->nrSamples(); ++s) {
        const LabValue& lab = model->sample(s).measurement(Measure::Measured).lab();
        const int row = static_cast<int>(s);
        worst = std::max({worst, std::fabs(lab.L() - it8.value(row, "LAB_L")),
                          std::fabs(lab.a() - it8.value(row, "LAB_A")),
                          std::fabs(lab.b() - it8.value(row, "LAB_B"))});
    }
    EXPECT_LT(worst, 0.01);
}

} // namespace
