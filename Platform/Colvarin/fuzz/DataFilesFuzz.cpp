// Fuzz entry: the readers of characterisation data and measurement files over arbitrary bytes,
// with every reader call the measuring libraries make on what they return.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <Colvarin/MeasurementFiles.h>
#include <Colvarin/ProcFileData.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/colvarin-data-fuzz-XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        if (TProcFileDataPtr d = TCMS_ProcFileDataNew(TCMSLibraryPtr(), path.data())) {
            double xyz[3];
            int count = 0, n = 0;
            TCMS_ProcFileDataGetWhite(d, xyz);
            for (int i = 0; i < TCMS_ProcFileDataGetNrOfMeasurements(d); ++i) {
                TCMS_ProcFileDataGetDeviceCoord(d, i, &count);
                TCMS_ProcFileDataGetMeasurement(d, i, xyz);
            }
            for (int s = 0; s < TCMS_ProcFileDataGetNrOfSeries(d); ++s) {
                TCMS_ProcFileDataGetResolutions(d, &n, s);
                TCMS_ProcFileDataGetSeriesEnd(d, s);
            }
        }
        sfm_file* file = nullptr;
        SFM_PROC_ID record{};
        double xyz[3], values[8];
        int count = 0;
        if (sfm_read_from_raw_data_file(&file, path.data(), &record, 0, xyz) == 0) {
            for (int i = 0; i < record.nSamples && i < 4096; ++i) {
                sfm_read_from_raw_data_file(&file, nullptr, &record, i, xyz);
                sfm_det_dev_coord(i, &record, values, &count);
            }
        }
        sfm_close_file(file);
    }
    std::remove(path.data());
    return 0;
}
