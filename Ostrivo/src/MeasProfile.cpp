// A measurement file as a profile: the grid part (up to four inks, ink 0 fastest) laid out with
// inks 0 and 2 across and inks 1 and 3 down, then the extra samples below it: one row of the
// on/off combinations of the channels and one row of 21 steps per channel.
#include "Profile.h"

#include <cmath>

#include <Colvarin/Paths.h>
#include <Rebbelon/Rebbelon.h>

namespace Ostrivo {

namespace {
const char* const kSourceFile = "Ostrivo/Private/Source/profile";
constexpr int kRampSteps = 21;
} // namespace

MeasProfile::MeasProfile(const char* name) : Profile(name)
{
    if (TCMS_SearchFile(library, path, 255, "cmn", name, "meas", true, kProfileNameForbidden) != 0) {
        failed = 1;
        return;
    }
    record = SFM_PROC_ID{};
    if (sfm_read_from_raw_data_file(&descriptor, path, &record, 0, firstValues) != 0) {
        error_mess_fl(kSourceFile, __LINE__, "main: Unable to open meas file.");
        failed = 1;
        return;
    }
    nInks = record.nInks;
    nChannels = nInks + (record.allChannels == 0 ? 1 : 0);
    deviceAt100 = record.deviceAt100;
    deviceAt0 = record.deviceAt0;
    // The grid has four dimensions at most, and equal range ends leave nothing to rescale by.
    if (nInks < 1 || nInks > 4 || record.nSteps < 1 || deviceAt100 == deviceAt0) {
        failed = 1;
        return;
    }
    for (int d = 0; d < 4; ++d)
        steps[d] = d < nInks ? record.nSteps : 1;
    gridCount = steps[0] * steps[1] * steps[2] * steps[3];
    extraCount = 0;
    if (hasGrid()) {
        nColumns += steps[0] * steps[2];
        nRows += steps[1] * steps[3];
    } else {
        nColumns += steps[0];
        nRows += steps[1];
    }
    if (hasExtras()) {
        nRows += nChannels + 1;
        extraCount = (1 << nChannels) + kRampSteps * nChannels;
    }
    nSamples = gridCount + extraCount;
}

MeasProfile::~MeasProfile() { sfm_close_file(descriptor); }

int MeasProfile::NextSample()
{
    if (inGrid()) {
        ++gridIndex;
        ++sampleIndex;
    } else if (hasExtras() && extraIndex < extraCount) {
        ++extraIndex;
        ++sampleIndex;
    }
    return current() ? 1 : 0;
}

int MeasProfile::GetXYZ(double xyz[3])
{
    if (!current())
        return 0;
    // A failed read is no colour: the listing reports it rather than repeating sample 0.
    return sfm_read_from_raw_data_file(&descriptor, path, &record, sampleIndex, xyz) == 0 ? 1 : 0;
}

int MeasProfile::GetPosition(int* column, int* row)
{
    if (!current())
        return 0;
    if (inGrid()) {
        int i = gridIndex;
        const int c0 = i % steps[0];
        i /= steps[0];
        const int c1 = i % steps[1];
        i /= steps[1];
        const int c2 = i % steps[2];
        const int c3 = i / steps[2];
        *column = c0 + steps[0] * c2;
        *row = c1 + steps[1] * c3;
        return 1;
    }
    const int e = extraIndex;
    const int p = 1 << nChannels;
    if (e < p) {
        *column = e;
        *row = steps[1] * steps[3];
    } else {
        *column = (e - p) % kRampSteps;
        *row = (e - p) / kRampSteps + steps[1] * steps[3] + 1;
    }
    return 1;
}

int MeasProfile::GetDeviceCoordinates(double* values)
{
    if (!current())
        return 0;
    int count = 0;
    if (sfm_det_dev_coord(sampleIndex, &record, values, &count) != 0)
        return 0;
    if (inGrid() && !(deviceAt100 == 0.0 && deviceAt0 == 100.0)) {
        for (int c = 0; c < nChannels; ++c)
            values[c] = (values[c] - deviceAt0) * 100.0 / (deviceAt100 - deviceAt0);
    }
    return 1;
}

} // namespace Ostrivo
