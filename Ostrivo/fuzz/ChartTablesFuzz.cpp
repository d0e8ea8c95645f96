// Fuzz entry: the resource chart tables over an arbitrary resource file (the layout's topic is
// "IO_Resource_CMYK"), then the walk's questions. Every count and number comes from the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <Ostrivo/TMTDbRdb.h>
#include <TestSupport/FuzzInputFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::FuzzInputFile file("chart.res");
    const std::string path = file.write(data, size).string();
    // The Swing turns every grid: half of the inputs are read for it.
    TMTDbRdb db(std::vector<std::string>{path}, "IO_Resource_CMYK",
                size % 2 ? "Barbieri Swing" : "Gretag EyeOne IO");
    const int samples = db.GetNrSamples();
    db.GetPatternList();
    std::vector<double> values(TMTDb::kMaxInks, 0.0);
    // The counter wheel walks a place from its start: a few samples at both ends only.
    for (int n = 0; n < samples && n < 8; ++n)
        db.GetSampleDeviceValues(n, values.data());
    for (int n = samples - 1; n >= 8 && n >= samples - 8; --n)
        db.GetSampleDeviceValues(n, values.data());
    int found = 0;
    db.FindSampleByDeviceValues(values.data(), TMTDb::kMaxInks, &found);
    for (int n : {1, samples / 2, samples}) {
        if (db.SetCurrentSample(n) != 0)
            continue;
        db.IsFirstInRow();
        db.IsLastInTable();
        db.GetRowStartSample(n);
        double x = 0, y = 0, rx = 0, ry = 0;
        db.GetPlaceOrigin(&x, &y);
        db.GetPlaceStartAndReference(&x, &y, &rx, &ry);
    }
    std::string name;
    db.GetRefLocationName(1, 1, 0, name);
    double x = 0, y = 0, w = 0, h = 0, corners[6] = {0};
    db.GetPosition("IO_Resource_CMYK", &x, &y, &w, &h);
    db.GetPlace(1, 1, 1, corners, corners + 3);
    db.GetPageSize(&w, &h);
    db.GetColorModel();
    db.SetColumnCount(3);
    db.GetNrSamples();
    return 0;
}
