// Measurement profiles: read-only sources of colour samples for the measurement listings. A
// profile stands on sample 0 after construction; the caller reads the current sample (position,
// device coordinates in percent, XYZ) and moves on with NextSample until it answers false.
// Constructors never throw: a profile that could not open its source has `failed` set.
#pragma once

#include <memory>
#include <vector>

#include <Colvarin/MeasurementFiles.h>
#include <Colvarin/ProcFileData.h>
#include <Colvarin/Types.h>

class TLabSpace;

namespace Ostrivo {

class TLayout;

class Profile {
public:
    Profile();
    explicit Profile(const char* name);
    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    virtual int NextSample() = 0;
    virtual int GetXYZ(double xyz[3]) = 0;
    virtual int GetPosition(int* column, int* row) = 0;
    virtual int GetDeviceCoordinates(double* values) = 0;
    virtual int GetNrRows() { return nRows; }
    virtual int GetNrColumns() { return nColumns; }
    virtual std::vector<int> GetSampleIndexList() { return {}; }

    int nChannels = 0;
    int nColumns = 0;
    int nRows = 0;
    int failed = 0;
    int sampleIndex = 0;
    char path[256] = {};
    int nSamples = 0;
    int inkSet = 0;

protected:
    TCMSLibraryPtr library; // the layout state's colour library at construction
};

// Places the patches of characterisation data in a chart grid: per series a stack of blocks,
// one per resolution r, r rows high and r^(k-2) columns wide; the white patch at the bottom
// right.
class SeriesLayout {
public:
    SeriesLayout(const TCMSLibraryPtr& library, const TProcFileDataPtr& data);
    void Advance();
    void GetPosition(int* column, int* row) const;

    std::vector<int> inksPerSeries;
    std::vector<int> seriesEnd;
    std::vector<std::vector<int>> resolutions;
    int currentPatch = 0;
    int currentSeries = 0;
    int rows = 0;
    int columns = 0;
    int total = 0;
};

// A measurement file of the colour library: a device grid of up to four inks and the extra
// on/off and ramp samples.
class MeasProfile : public Profile {
public:
    explicit MeasProfile(const char* name);
    ~MeasProfile() override;
    int NextSample() override;
    int GetXYZ(double xyz[3]) override;
    int GetPosition(int* column, int* row) override;
    int GetDeviceCoordinates(double* values) override;

private:
    bool hasGrid() const { return record.noGrid == 0; }
    bool hasExtras() const { return nInks != nChannels || nInks == 1; }
    bool inGrid() const { return hasGrid() && gridIndex < gridCount; }
    bool current() const { return inGrid() || (hasExtras() && extraIndex < extraCount); }

    SFM_PROC_ID record{};
    sfm_file* descriptor = nullptr;
    int steps[4] = {1, 1, 1, 1};
    int nInks = 0;
    int gridCount = 0;
    int gridIndex = 0;
    int extraCount = 0;
    int extraIndex = 0;
    double firstValues[3] = {};
    double deviceAt100 = 0.0;
    double deviceAt0 = 0.0;
};

// The characterisation data of a colour process: sample 0 the white, sample i patch i - 1.
class ProcProfile : public Profile {
public:
    explicit ProcProfile(const char* name);
    int NextSample() override;
    int GetXYZ(double xyz[3]) override;
    int GetPosition(int* column, int* row) override;
    int GetDeviceCoordinates(double* values) override;
    int GetNrRows() override;
    int GetNrColumns() override;

private:
    TProcFileDataPtr data;
    std::unique_ptr<SeriesLayout> layout;
};

// A uniform grid over the device space (or, for the B2A walk, over Lab): an odometer of one
// counter per dimension, counter 0 fastest.
class UniformGridProfile : public Profile {
public:
    explicit UniformGridProfile(const char* name);
    int NextSample() override;
    int GetXYZ(double xyz[3]) override;
    int GetPosition(int* column, int* row) override;
    int GetDeviceCoordinates(double* values) override;

protected:
    void SetupGrid(int dims, int steps);
    void ResetGrid();

    std::unique_ptr<int[]> counters;
    TProcPtr process;
    int nDims = 0;
    int nSteps = 0;
};

class InkProfile : public UniformGridProfile {
public:
    explicit InkProfile(const char* name);
};

class IccProfile : public UniformGridProfile {
public:
    IccProfile(const char* name, bool b2a);
    ~IccProfile() override;
    // The current Lab grid point through the forced Lab-to-device table and back: device values
    // in percent of ink, the point's XYZ (paper white) and both Labs against the illuminant.
    int GetB2ASample(double* device, double* xyz, double* xyzBack, double* lab, double* labBack, int* column,
                     int* row);

private:
    int b2a = 0;
    std::unique_ptr<TLabSpace> paperSpace;
    std::unique_ptr<TLabSpace> illuminantSpace;
};

// The patches of a stored layout, coloured by a reference process or the layout's own Lab.
class LayoutProfile : public Profile {
public:
    LayoutProfile(const char* layoutName, const char* referenceName);
    ~LayoutProfile() override;
    int NextSample() override;
    int GetXYZ(double xyz[3]) override;
    int GetPosition(int* column, int* row) override;
    int GetDeviceCoordinates(double* values) override;
    int GetNrRows() override;
    int GetNrColumns() override;
    std::vector<int> GetSampleIndexList() override { return sampleIndexList; }

private:
    void BuildReferenceProcess(const char* referenceName);
    void BuildSeriesLayout(const char* layoutName);

    bool useReferenceLab = false;
    int nProcInks = 0;
    int current = 0;
    TProcPtr process;
    double* coordinates = nullptr;
    std::vector<double> ownProcessCoordinates;
    const double* processCoordinates = nullptr;
    std::vector<int> sampleIndexList;
    std::vector<int> inkMap;
    std::unique_ptr<SeriesLayout> seriesLayout;
    std::shared_ptr<TLayout> layout;
    std::unique_ptr<TLabSpace> labSpace;
};

// Opens the first of a measurement file, characterisation data, an ink process and an ICC
// process that the name gives; null when none does.
std::unique_ptr<Profile> CreateProfile(const char* name);

// The characters a profile or preset name may not carry into a file name.
extern const char* const kProfileNameForbidden;

} // namespace Ostrivo
