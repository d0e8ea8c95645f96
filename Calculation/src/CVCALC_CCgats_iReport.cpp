// The HTML import report of the CGATS set loader: the lines of each file read, the summary of
// the collections and the sample tables (rows alternate between "odd" and plain).
#include "CVCALC_CCgats_i.h"

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>

namespace CorvaneCalculator {

namespace {

const unsigned int kLabel = CVCALC_CColorSample::kFormatMaskAbsolute;

const char* rowTag(int counter)
{
    return counter % 2 == 1 ? "<tr class='odd'>" : "<tr>";
}

void appendPercentCell(std::string& text, double percent)
{
    CErrorHandler::AppendFormat(text, "<td>%5.1f%%</td>", percent);
}

} // namespace

void CVCALC_CCgats_i::appendFileReport(const CVCALC_TCGats& file, int source, const std::vector<std::string>& names,
                                       const std::vector<std::string>& values, const CVCALC_CColorSample& paper,
                                       const std::vector<CVCALC_CInk>& fileInks)
{
    const char* originator = file.GetOriginator();
    const char* created = file.GetCreated();
    CErrorHandler::AppendFormat(mReport, "<li><b>ORIGINATOR:</b> %s</li>\n", originator ? originator : "");
    CErrorHandler::AppendFormat(mReport, "<li><b>DESCRIPTOR:</b> %s</li>\n", file.GetFileDescriptor());
    CErrorHandler::AppendFormat(mReport, "<li><b>CREATED:</b> %s</li>\n", created ? created : "");
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        CErrorHandler::AppendFormat(mReport, "<li><b>%s:</b> %s</li>\n", names[i].c_str(), values[i].c_str());
    CErrorHandler::AppendFormat(mReport, "<li><b>Number of tables:</b> %d</li>\n", file.GetNrSets());
    CErrorHandler::AppendFormat(mReport, "<li><b>Number of samples:</b> %d</li>\n", file.GetNrSamples(0));
    if (file.ContainsWaveLengths(0))
        mReport += "<li><b>Has spectral data</b></li>\n";
    if (file.ContainsLab(0))
        mReport += "<li><b>Has Lab data</b></li>\n";
    if (file.ContainsXyz(0))
        mReport += "<li><b>Has XYZ data</b></li>\n";
    if (source != eSourceCharacterizationData) {
        CErrorHandler::AppendFormat(mReport, "<li><b>Substrate:</b> %s </li>", paper.toStringLabel(kLabel).c_str());
        mReport += "<li><b>Ink Channels In Data:</b>\n";
        mReport += "<ul>";
        for (const CVCALC_CInk& ink : fileInks)
            CErrorHandler::AppendFormat(mReport, "<li>%s</li>\n", ink.toString().c_str());
        mReport += "</ul></li>\n";
    }
    mReport += "</ul>\n";
}

int CVCALC_CCgats_i::toString(const std::set<CVCALC_CInk>&)
{
    mReport += "<ul>";
    CErrorHandler::AppendFormat(mReport, "<li>Substrate: %s</li>\n", mPaper.toStringLabel(kLabel).c_str());
    mReport += "<li>Inks used for CurveSet<BR/>\n";
    mReport += "<ul>";
    for (std::size_t k = 0; k < mInks.size(); ++k) {
        CErrorHandler::AppendFormat(mReport, "<li>Ink %s</li>\n", mInks[k].toString().c_str());
        mReport += "<ul>";
        CErrorHandler::AppendFormat(mReport, "<li>%s</li>\n", mSolids[k].toStringLabel(kLabel).c_str());
        CErrorHandler::AppendFormat(mReport, "<li>Number of tones:%d</li>\n", static_cast<int>(mTones[k].size()));
        mReport += "</ul>\n";
    }
    mReport += "</ul>\n";
    mReport += "<li>Gray samples (G7 neutral CMY composed)</li>\n";
    mReport += "<ul>";
    CErrorHandler::AppendFormat(mReport, "<li>CMY Solid sample:%s</li>\n", mCMYSolid.toStringLabel(kLabel).c_str());
    CErrorHandler::AppendFormat(mReport, "<li>Number of G7 neutral CMY composed tones:%d</li>\n",
                                static_cast<int>(mG7Grays.size()));
    CErrorHandler::AppendFormat(mReport, "<li>Number of GrayFinder samples:%d</li>\n",
                                static_cast<int>(mGrayFinderSamples.size()));
    mReport += "</ul>\n";
    mReport += "</ul></p>\n";

    mTables.clear();
    appendToneTables();
    appendGrayTables();
    mTables += "</p>\n";
    mTables += "<p>Overprints:</p>\n";
    mTables += "<ul>\n";
    CErrorHandler::AppendFormat(mTables, "<li>Red (M+Y): %s</li>\n", mOverprints[eRed].toStringLabel(kLabel).c_str());
    CErrorHandler::AppendFormat(mTables, "<li>Green (C+Y): %s</li>\n",
                                mOverprints[eGreen].toStringLabel(kLabel).c_str());
    CErrorHandler::AppendFormat(mTables, "<li>Blue (C+M): %s</li>\n", mOverprints[eBlue].toStringLabel(kLabel).c_str());
    mTables += "</ul>\n";
    return 0;
}

void CVCALC_CCgats_i::appendToneTables()
{
    const unsigned int mask = CVCALC_CColorSample::kFormatMaskDefaultForTonePatches;
    for (std::size_t k = 0; k < mInks.size(); ++k) {
        if (mInkIndex[k] < 0)
            continue;
        CErrorHandler::AppendFormat(mTables, "<br/><p><u>Ink %s</u>\n", mInks[k].toString().c_str());
        mTables += "<p>";
        mTables += "<table cellspacing=0>";
        mTables += "\n<tr>";
        for (const char* header : {"<th>Tone</th>", "<th>Lab</th>", "<th>XYZ</th>", "<th>Density</th>",
                                   "<th>%DotArea</th>", "<th>%__DeltaChar__E_SP</th>", "<th>SCTV</th>",
                                   "<th>num</th>"})
            mTables += header;
        mTables += "</tr>\n";
        // The paper's density in this ink's filter.
        CVCALC_CColorSample paper = mPaper;
        paper.setSampleDensityFilterIndex(mSolids[k].getDensityFilterIndex());
        mTables += "<tr>";
        appendPercentCell(mTables, 0.0);
        mTables += paper.toStringTable(mask);
        mTables += "</tr>\n";
        int counter = 1;
        for (const auto& [tone, sample] : mTones[k]) {
            mTables += rowTag(counter++);
            appendPercentCell(mTables, tone * 100.0);
            mTables += sample.toStringTable(mask);
            mTables += "</tr>\n";
        }
        mTables += rowTag(counter);
        appendPercentCell(mTables, 100.0);
        mTables += mSolids[k].toStringTable(mask);
        mTables += "</tr>\n";
        mTables += "</table>\n";
        mTables += "</p>";
        mTables += "</p>\n";
    }
}

void CVCALC_CCgats_i::appendGrayTables()
{
    const unsigned int mask = CVCALC_CColorSample::kFormatMaskDefaultForGrayPatches;
    const CVCALC_CColorComposition zero(3);
    const CVCALC_CColorComposition full(std::string("1.0 1.0 1.0"));
    mTables += "<br/><p><u>Gray samples</u>\n";
    mTables += "<p>";
    mTables += "<table cellspacing=0>";
    mTables += "\n<tr>";
    for (const char* header : {"<th>Gray</th>", "<th>CMY</th>", "<th>Lab</th>", "<th>XYZ</th>", "<th>Density</th>",
                               "<th>%DeltaE_SP</th>", "<th>SCTV</th>", "<th>num</th>"})
        mTables += header;
    mTables += "</tr>\n";
    mTables += "<tr>";
    appendPercentCell(mTables, 0.0);
    mTables += zero.toString(2);
    mTables += mPaper.toStringTable(mask);
    mTables += "</tr>\n";
    int counter = 1;
    for (const auto& [composition, sample] : mG7Grays) {
        mTables += rowTag(counter++);
        appendPercentCell(mTables, composition[0] * 100.0);
        mTables += composition.toString(2);
        mTables += sample.toStringTable(mask);
        mTables += "</tr>\n";
    }
    mTables += rowTag(counter);
    appendPercentCell(mTables, 100.0);
    mTables += full.toString(2);
    mTables += mCMYSolid.toStringTable(mask);
    mTables += "</tr>\n";
    mTables += "</table>\n";
    mTables += "</p>";

    if (mGrayFinderSamples.empty())
        return;
    mTables += "<br/><p><u>GrayFinder samples</u>\n";
    mTables += "<p>";
    mTables += "<table cellspacing=0>";
    mTables += "\n<tr>";
    for (const char* header : {"<th>Gray</th>", "<th>CMY</th>", "<th>Lab</th>", "<th>num</th>"})
        mTables += header;
    mTables += "</tr>\n";
    mTables += "<tr>";
    appendPercentCell(mTables, 0.0);
    mTables += zero.toString(2);
    CErrorHandler::AppendFormat(mTables, "<td>%s</td>", mPaper.getLab().toString().c_str());
    CErrorHandler::AppendFormat(mTables, "<td>%d</td>", mPaper.getNumMeasurements());
    mTables += "</tr>\n";
    counter = 1;
    for (const auto& [composition, sample] : mGrayFinderSamples) {
        mTables += rowTag(counter++);
        appendPercentCell(mTables, composition[0] * 100.0);
        mTables += composition.toString(2);
        const CVCALC_CLab& lab = sample.getLab();
        CErrorHandler::AppendFormat(mTables, "<td>%.1f %.1f %.1f</td>", lab.L, lab.a, lab.b);
        CErrorHandler::AppendFormat(mTables, "<td>%d</td>", sample.getNumMeasurements());
        mTables += "</tr>\n";
    }
    mTables += rowTag(counter);
    appendPercentCell(mTables, 100.0);
    mTables += full.toString(2);
    CErrorHandler::AppendFormat(mTables, "<td>%s</td>", mCMYSolid.getLab().toString().c_str());
    CErrorHandler::AppendFormat(mTables, "<td>%d</td>", mCMYSolid.getNumMeasurements());
    mTables += "</tr>\n";
    mTables += "</table>\n";
    mTables += "</p>";
}

} // namespace CorvaneCalculator
