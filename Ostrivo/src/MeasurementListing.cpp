#include <Ostrivo/MeasurementListing.h>

#include <algorithm>
#include <memory>

#include <Colvarin/ProcessServices.h>

#include "LayoutState.h"
#include "Profile.h"

namespace Ostrivo {

namespace {

std::array<std::uint8_t, 3> ToRgbTriple(const double* values)
{
    std::array<std::uint8_t, 3> triple{};
    for (int i = 0; i < 3; ++i) {
        const double v = std::min(std::max(values[i] * 255.0, 0.0), 255.0);
        triple[i] = static_cast<std::uint8_t>(v + 0.5);
    }
    return triple;
}

bool ToRgb(const TProcPtr& monitor, double* xyz, std::array<std::uint8_t, 3>* triple)
{
    double rgb[3] = {};
    if (TCMS_ProcFromXYZ(monitor, xyz, rgb, nullptr, nullptr, 0, 1, nullptr) != 0)
        return false;
    *triple = ToRgbTriple(rgb);
    return true;
}

void Clear(TMeasurementDataSet* data)
{
    *data = TMeasurementDataSet();
}

} // namespace

// Reads the profile sample by sample into the data set; lists only what is asked for and not
// present yet, so a second call without clearing adds only what is missing.
std::int32_t ListSamples(Profile& profile, const TMeasurementListingOptions& options, TMeasurementDataSet* data,
                         bool b2a)
{
    const TCMSLibraryPtr library = LayoutStateLibrary();
    const bool listPositions = options.positions && data->positions.empty();
    const bool listDevice = options.deviceCoordinates && data->deviceCoordinates.empty();
    const bool listRgb = options.rgb && (b2a ? data->rgbB2A.empty() : data->rgb.empty());
    const bool listLab = options.lab && (b2a ? data->labB2A.empty() : data->lab.empty());

    data->nrSamples = profile.nSamples;
    if (listPositions) {
        data->nrColumns = profile.GetNrColumns();
        data->nrRows = profile.GetNrRows();
    }
    std::vector<double> buffer(static_cast<std::size_t>(std::max(profile.nChannels, 1)));
    TProcPtr monitor;
    if (listRgb) {
        monitor = TCMS_ProcDBNew(library, options.monitorProfile.empty() ? "calibrator"
                                                                         : options.monitorProfile.c_str());
        if (!monitor) {
            data->errorText = "Error loading monitor profile.";
            return -1;
        }
    }
    TProcPtr labProcess;
    if (listLab)
        labProcess = TCMS_ProcLabNew(library, 5000.0);

    const std::size_t channels = static_cast<std::size_t>(profile.nChannels);
    for (int i = 0; i < data->nrSamples; ++i) {
        if (!b2a) {
            if (listPositions) {
                int column = 0;
                int row = 0;
                if (profile.GetPosition(&column, &row) == 0) {
                    data->errorText = "Error retrieving position info";
                    break;
                }
                data->positions.emplace_back(column, row);
            }
            if (listDevice) {
                if (profile.GetDeviceCoordinates(buffer.data()) == 0) {
                    data->errorText = "Error retrieving device coordinates";
                    break;
                }
                data->deviceCoordinates.emplace_back(buffer.begin(), buffer.begin() + channels);
            }
            if (listRgb || listLab) {
                double xyz[3] = {};
                if (profile.GetXYZ(xyz) == 0) {
                    data->errorText = "Error retrieving XYZ values.";
                    break;
                }
                if (listRgb) {
                    std::array<std::uint8_t, 3> triple{};
                    if (!ToRgb(monitor, xyz, &triple)) {
                        data->errorText = "Error retrieving RGB data.";
                        break;
                    }
                    data->rgb.push_back(triple);
                }
                if (listLab) {
                    std::array<double, 3> lab{};
                    if (!labProcess ||
                        TCMS_ProcFromXYZ(labProcess, xyz, lab.data(), nullptr, nullptr, 0, 1, nullptr) != 0) {
                        data->errorText = "Error retrieving Lab data.";
                        break;
                    }
                    data->lab.push_back(lab);
                }
            }
        } else {
            double xyz[3] = {};
            double xyzBack[3] = {};
            std::array<double, 3> lab{};
            std::array<double, 3> labBack{};
            int column = 0;
            int row = 0;
            auto* icc = dynamic_cast<IccProfile*>(&profile);
            if (!icc || icc->GetB2ASample(buffer.data(), xyz, xyzBack, lab.data(), labBack.data(), &column, &row) == 0) {
                data->errorText = "Error retrieving B2A data";
                break;
            }
            if (listPositions)
                data->positions.emplace_back(column, row);
            if (listDevice)
                data->deviceCoordinates.emplace_back(buffer.begin(), buffer.begin() + channels);
            if (listLab) {
                data->lab.push_back(lab);
                data->labB2A.push_back(labBack);
            }
            if (listRgb) {
                std::array<std::uint8_t, 3> triple{};
                std::array<std::uint8_t, 3> tripleBack{};
                if (!ToRgb(monitor, xyz, &triple) || !ToRgb(monitor, xyzBack, &tripleBack)) {
                    data->errorText = "Error retrieving RGB data.";
                    break;
                }
                data->rgb.push_back(triple);
                data->rgbB2A.push_back(tripleBack);
            }
        }
        if (profile.NextSample() == 0) {
            data->nrSamples = i + 1;
            break;
        }
    }
    data->sampleIndexList = profile.GetSampleIndexList();
    return data->errorText.empty() ? 0 : -1;
}

} // namespace Ostrivo

TMeasurementListingOptions TCMS_EmptyListingOptions() { return TMeasurementListingOptions(); }

std::int32_t TCMS_ProfileMeasurementList(std::string name, TMeasurementListingOptions options,
                                         TMeasurementDataSet* data)
{
    if (!data)
        return -1;
    if (options.clear)
        Ostrivo::Clear(data);
    std::unique_ptr<Ostrivo::Profile> profile = Ostrivo::CreateProfile(name.c_str());
    if (!profile) {
        data->errorText = "Error loading profile.";
        return -1;
    }
    return Ostrivo::ListSamples(*profile, options, data, false);
}

std::int32_t TCMS_LayoutSampleList(std::string layoutName, TMeasurementListingOptions options,
                                   TMeasurementDataSet* data)
{
    if (!data)
        return -1;
    if (options.clear)
        Ostrivo::Clear(data);
    Ostrivo::LayoutProfile profile(layoutName.c_str(), options.referenceProcess.c_str());
    if (profile.failed) {
        data->errorText = "Error loading layout.";
        return -1;
    }
    return Ostrivo::ListSamples(profile, options, data, false);
}

std::int32_t TCMS_B2AMeasurementList(std::string name, TMeasurementListingOptions options, TMeasurementDataSet* data)
{
    if (!data)
        return -1;
    if (options.clear)
        Ostrivo::Clear(data);
    Ostrivo::IccProfile profile(name.c_str(), true);
    if (profile.failed) {
        data->errorText = "Error loading profile.";
        return -1;
    }
    return Ostrivo::ListSamples(profile, options, data, true);
}
