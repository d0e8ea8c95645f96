// Measurement listings: a profile, a stored layout or an ICC process's Lab-to-device table as
// plain data for a chart (positions, device coordinates, Lab, monitor RGB). Each listing
// answers 0, or -1 with the message in the data set's errorText; nothing is thrown.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <Ostrivo/Ostrivo_export.h>

struct TMeasurementListingOptions {
    bool positions = false;
    bool deviceCoordinates = false;
    bool rgb = false;
    bool lab = false;
    bool clear = false;
    std::int32_t reserved = 0;
    std::string monitorProfile;   // empty: "calibrator"
    std::string referenceProcess; // layout listing only
};

struct TMeasurementDataSet {
    std::int32_t nrSamples = 0;
    std::int32_t nrColumns = 0;
    std::int32_t nrRows = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> positions;
    std::vector<std::vector<double>> deviceCoordinates; // percent of ink
    std::vector<std::array<double, 3>> lab;
    std::vector<std::array<std::uint8_t, 3>> rgb;
    std::vector<std::array<double, 3>> labB2A;
    std::vector<std::array<std::uint8_t, 3>> rgbB2A;
    std::vector<std::int32_t> sampleIndexList;
    std::string errorText;
};

OSTRIVO_EXPORT TMeasurementListingOptions TCMS_EmptyListingOptions();
// A measurement file, characterisation data, an ink process or an ICC process of that name.
OSTRIVO_EXPORT std::int32_t TCMS_ProfileMeasurementList(std::string name, TMeasurementListingOptions options,
                                                        TMeasurementDataSet* data);
// The patches of a stored layout, coloured by options.referenceProcess.
OSTRIVO_EXPORT std::int32_t TCMS_LayoutSampleList(std::string layoutName, TMeasurementListingOptions options,
                                                  TMeasurementDataSet* data);
// The Lab grid of an ICC process walked through its Lab-to-device table and back.
OSTRIVO_EXPORT std::int32_t TCMS_B2AMeasurementList(std::string name, TMeasurementListingOptions options,
                                                    TMeasurementDataSet* data);
