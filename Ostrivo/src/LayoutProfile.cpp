// A stored layout as a profile: its patches' device coordinates, coloured by a reference
// process (placed on that process's inks) or by the layout's own reference Lab, and placed in
// a chart grid by the series layout of its characterisation data.
#include "Profile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Colvarin/Illuminants.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/InkSets.h>
#include <Colvarin/ProcessServices.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLabSpace.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/TLayout.h>
#include <Ostrivo/TLayoutStore.h>

#include "LayoutState.h"

namespace Ostrivo {

namespace {
const char* const kClassicProcess = "CMYKOGV_ClassicColors";

// Removes a temporary process from the database when it goes out of scope, also when the
// import throws.
class TemporaryProcess {
public:
    TemporaryProcess(TCMSLibraryPtr library, std::string name) : m_library(std::move(library)), m_name(std::move(name)) {}
    ~TemporaryProcess() { TCMSDB_ProcRem(m_library, m_name.c_str()); }
    TemporaryProcess(const TemporaryProcess&) = delete;
    TemporaryProcess& operator=(const TemporaryProcess&) = delete;
    const char* name() const { return m_name.c_str(); }

private:
    TCMSLibraryPtr m_library;
    std::string m_name;
};
} // namespace

LayoutProfile::LayoutProfile(const char* layoutName, const char* referenceName)
{
    inkSet = TCMS_LayoutGetInkSet(layoutName);
    if (TCMS_LayoutGetCoordinateList(layoutName, &nSamples, &nChannels, &coordinates) != 0) {
        failed = 1;
        return;
    }
    if ((!referenceName || !*referenceName) && TCMS_LayoutContainsReferenceLab(layoutName) != 0)
        useReferenceLab = true;
    if (useReferenceLab) {
        double white[3] = {};
        TCMS_IllumGetXYZ(TCMS_GetDefaultIlluminant(library), white);
        labSpace = std::make_unique<TLabSpace>(white);
    } else {
        BuildReferenceProcess(referenceName ? referenceName : "");
        if (!process) {
            failed = 1;
            return;
        }
    }
    TLayoutStore* store = CurrentLayoutStore();
    layout = store ? store->Find(layoutName) : nullptr;
    if (!layout) {
        failed = 1;
        return;
    }
    if (TCMS_LayoutGetColorModel(layoutName) >= 10 && TCMS_LayoutIsOfType(layoutName, InkProfilingLw) == 0 &&
        TCMS_LayoutIsOfType(layoutName, InkProfiling) == 0)
        BuildSeriesLayout(layoutName);
}

void LayoutProfile::BuildSeriesLayout(const char* /*layoutName*/)
{
    TProcFileDataPtr data;
    bool labComputed = false;
    try {
        if (layout->GetKeys().empty() && layout->GetCgats()) {
            TCgats copy(*layout->GetCgats());
            if (!useReferenceLab) {
                const int count = copy.GetNrSamples(0);
                TCgats::Rows labs;
                // The chart's own colour count sizes the read; the layout's channels are used.
                std::vector<double> values(static_cast<std::size_t>(
                    std::max({nChannels, copy.GetNrProcessColors(0), 1})));
                std::vector<double> device(static_cast<std::size_t>(nProcInks));
                for (int i = 0; i < count; ++i) {
                    std::fill(values.begin(), values.end(), 0.0);
                    copy.GetCoordinates(0, i, values.data());
                    std::fill(device.begin(), device.end(), 1.0);
                    for (int c = 0; c < nChannels; ++c)
                        device[static_cast<std::size_t>(inkMap[c])] = 1.0 - values[c] * 0.01;
                    std::vector<double> lab(3, 0.0);
                    TCMS_ProcToLAB(process, false, device.data(), lab.data(), nullptr, 1);
                    labs.push_back(lab);
                }
                copy.AddLab(0, labs);
                labComputed = true;
            }
            TemporaryProcess temporary(library, TCMS_ProcGetUniqueName(library, "tempLayoutProfile"));
            const TProcPtr imported = TCMS_ProcNewImportCGATS(library, &copy, 0, temporary.name(), 0,
                                                              &sampleIndexList, nullptr, TCMS::ProcInfo());
            if (imported)
                data = TCMS_ProcGetProcFileDataCopy(imported);
        } else {
            data = TCMS_ProcFileDataNew(library, layout->GetInkSet(), layout->GetNrSeries(), layout->GetNrInks(),
                                        layout->GetKeys(), layout->GetNrSteps(), layout->GetStepsK(),
                                        layout->GetNrResol(), layout->GetSteps());
        }
    } catch (const std::exception&) {
        data.reset();
    }
    if (!data)
        return;
    seriesLayout = std::make_unique<SeriesLayout>(library, data);
    if (labComputed)
        seriesLayout->Advance();
}

void LayoutProfile::BuildReferenceProcess(const char* referenceName)
{
    if (*referenceName) {
        if (TCMSDB_ProcGetInkSetNumber(library, referenceName) != inkSet) {
            failed = 1;
            return;
        }
        process = TCMS_ProcDBNew(library, referenceName);
        processCoordinates = coordinates;
        nProcInks = nChannels;
        for (int c = 0; c < nChannels; ++c)
            inkMap.push_back(c);
        // A process whose inks are fewer than the layout's channels cannot colour its patches.
        if (process && TCMS_ProcGetNrInks(process) != nChannels)
            process.reset();
        return;
    }
    process = TCMS_ProcDBNew(library, kClassicProcess);
    if (process) {
        const int classicSet = TCMSDB_ProcGetInkSetNumber(library, kClassicProcess);
        const std::vector<TCMS::InkInfo> processInks = TIDB_GetInkSetInksInInkSet(TIDB_StandardizeInkSetNumber(classicSet));
        if (inkSet == classicSet) {
            processCoordinates = coordinates;
            nProcInks = nChannels;
            for (int c = 0; c < nChannels; ++c)
                inkMap.push_back(c);
            if (TCMS_ProcGetNrInks(process) != nChannels)
                process.reset(); // the channels cannot all be placed on the process's inks
            return;
        }
        if (inkSet < 0) {
            for (int c = 0; c < nChannels; ++c)
                inkMap.push_back(c);
        } else {
            for (const TCMS::InkInfo& ink : TIDB_GetInkSetInksInInkSet(TIDB_StandardizeInkSetNumber(inkSet))) {
                for (std::size_t p = 0; p < processInks.size(); ++p) {
                    if (processInks[p] == ink) {
                        inkMap.push_back(static_cast<int>(p));
                        break;
                    }
                }
            }
        }
        const int processInkCount = static_cast<int>(processInks.size());
        bool placed = static_cast<int>(inkMap.size()) == nChannels;
        for (int c = 0; placed && c < nChannels; ++c)
            placed = inkMap[c] >= 0 && inkMap[c] < processInkCount;
        if (!placed) {
            process.reset();
            return;
        }
        nProcInks = processInkCount;
        ownProcessCoordinates.assign(static_cast<std::size_t>(nSamples) * nProcInks, 0.0);
        for (int s = 0; s < nSamples; ++s)
            for (int c = 0; c < nChannels; ++c)
                ownProcessCoordinates[static_cast<std::size_t>(s) * nProcInks + inkMap[c]] =
                    coordinates[static_cast<std::size_t>(s) * nChannels + c];
        processCoordinates = ownProcessCoordinates.data();
        return;
    }
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(library, inkSet);
    // The coordinates are read with the layout's own channel count; inks that do not match it
    // cannot all be placed.
    if (static_cast<int>(inks.size()) != nChannels) {
        failed = 1;
        return;
    }
    std::vector<TInkPtr> inkList;
    for (const TCMS::InkInfo& info : inks) {
        TInkPtr ink = TIDB_GetInk(library, info.GetBookNamePtr(), info.GetInkNamePtr());
        if (!ink) {
            failed = 1;
            return;
        }
        inkList.push_back(ink);
    }
    char nameBuffer[128] = {};
    process = TCMS_ProcNew(library, inkList, inkList.size() > 3 ? 3 : -1, nullptr, nameBuffer, 127,
                           TCMS_GetDefaultIlluminant(library), false);
    processCoordinates = coordinates;
    nProcInks = nChannels;
    for (int c = 0; c < nChannels; ++c)
        inkMap.push_back(c);
}

LayoutProfile::~LayoutProfile() { std::free(coordinates); }

int LayoutProfile::NextSample()
{
    ++current;
    if (current >= nSamples)
        return 0;
    if (seriesLayout)
        seriesLayout->Advance();
    return 1;
}

int LayoutProfile::GetXYZ(double xyz[3])
{
    if (current >= nSamples)
        return 0;
    if (useReferenceLab) {
        double lab[3];
        if (layout->GetReferenceLab(current, lab) != 0)
            return 0;
        return labSpace->LabToXYZ(lab, xyz) == 0 ? 1 : 0;
    }
    std::vector<double> device(static_cast<std::size_t>(nProcInks));
    for (int k = 0; k < nProcInks; ++k)
        device[k] = 1.0 - processCoordinates[static_cast<std::size_t>(current) * nProcInks + k] * 0.01;
    return TCMS_ProcToXYZ(process, device.data(), xyz, nullptr, 1) == 0 ? 1 : 0;
}

int LayoutProfile::GetDeviceCoordinates(double* values)
{
    if (current >= nSamples)
        return 0;
    for (int k = 0; k < nChannels; ++k)
        values[k] = coordinates[static_cast<std::size_t>(current) * nChannels + k];
    return 1;
}

int LayoutProfile::GetPosition(int* column, int* row)
{
    if (!seriesLayout) {
        *column = 0;
        *row = 0;
        return 0;
    }
    seriesLayout->GetPosition(column, row);
    return 1;
}

int LayoutProfile::GetNrRows() { return seriesLayout ? seriesLayout->rows : nRows; }
int LayoutProfile::GetNrColumns() { return seriesLayout ? seriesLayout->columns : nColumns; }

} // namespace Ostrivo
