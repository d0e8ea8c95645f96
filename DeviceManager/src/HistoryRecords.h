// The small value records a history item carries: linearization info and ink-limit info (any
// item), refine statistics and refine thresholds (refine items). Each is a plain fixed-size
// structure with an error flag; a faulty record is never written, is refused by the items
// and compares unequal to everything.
#pragma once

#include "ReaderWriter.h"

namespace Kastrel {

// Texts of the records hold at most kRecordTextSize - 1 characters.
constexpr std::size_t kRecordTextSize = 256;

class TLinearizationInfo {
public:
    // Missing texts (null) are empty; a text of kRecordTextSize characters or more sets the
    // error flag and leaves its field empty.
    TLinearizationInfo(const char* deviceType, const char* mediaSet, const char* eplName);
    explicit TLinearizationInfo(TReader& reader);
    TLinearizationInfo(const TLinearizationInfo&) = default;
    TLinearizationInfo& operator=(const TLinearizationInfo&) = default;

    int Write(TWriter& writer) const;
    void Read(TReader& reader);
    const char* DeviceType() const { return m_deviceType; }
    const char* MediaSet() const { return m_mediaSet; }
    const char* EplName() const { return m_eplName; }
    int Error() const { return m_error; }

private:
    char m_deviceType[kRecordTextSize] = {};
    char m_mediaSet[kRecordTextSize] = {};
    char m_eplName[kRecordTextSize] = {};
    int m_error = 0;
};

class TInkLimitInfo {
public:
    explicit TInkLimitInfo(const char* inkLimitName);
    explicit TInkLimitInfo(TReader& reader);
    TInkLimitInfo(const TInkLimitInfo&) = default;
    TInkLimitInfo& operator=(const TInkLimitInfo&) = default;

    int Write(TWriter& writer) const;
    void Read(TReader& reader);
    const char* InkLimitName() const { return m_inkLimitName; }
    int Error() const { return m_error; }

private:
    char m_inkLimitName[kRecordTextSize] = {};
    int m_error = 0;
};

class TRefineStatistics {
public:
    // A formula of kRecordTextSize characters or more sets the error flag (it is not cut).
    TRefineStatistics(int nrCycles, double average, double maximum, double substrate, double primaries,
                      double grey, const char* formula);
    explicit TRefineStatistics(TReader& reader);
    // A missing or faulty source gives a copy with the error flag and nothing else taken.
    explicit TRefineStatistics(const TRefineStatistics* source);
    TRefineStatistics(const TRefineStatistics& source) : TRefineStatistics(&source) {}
    TRefineStatistics& operator=(const TRefineStatistics&) = delete;

    int Write(TWriter& writer) const;
    void Read(TReader& reader);
    // Equal when neither is faulty, the cycles are equal, the five values differ by less than
    // 0.01 and the formulas are equal regardless of case.
    bool Compare(const TRefineStatistics& other) const;

    int NrCycles() const { return m_nrCycles; }
    double Average() const { return m_average; }
    double Maximum() const { return m_maximum; }
    double Substrate() const { return m_substrate; }
    double Primaries() const { return m_primaries; }
    double Grey() const { return m_grey; }
    const char* Formula() const { return m_formula; }
    int Error() const { return m_error; }

private:
    TRefineStatistics() = default;
    int m_nrCycles = 0;
    double m_average = 0, m_maximum = 0, m_substrate = 0, m_primaries = 0, m_grey = 0;
    char m_formula[kRecordTextSize] = {};
    int m_error = 0;
};

class TRefineThresholds {
public:
    // The five use flags come before the five values.
    TRefineThresholds(int maxNrCycles, bool useAverage, bool useMaximum, bool useSubstrate, bool usePrimaries,
                      bool useGrey, double average, double maximum, double substrate, double primaries,
                      double grey, const char* formula);
    explicit TRefineThresholds(TReader& reader);
    explicit TRefineThresholds(const TRefineThresholds* source);
    TRefineThresholds(const TRefineThresholds& source) : TRefineThresholds(&source) {}
    TRefineThresholds& operator=(const TRefineThresholds&) = delete;

    int Write(TWriter& writer) const;
    void Read(TReader& reader);
    bool Compare(const TRefineThresholds& other) const;

    int MaxNrCycles() const { return m_maxNrCycles; }
    double Average() const { return m_average; }
    double Maximum() const { return m_maximum; }
    double Substrate() const { return m_substrate; }
    double Primaries() const { return m_primaries; }
    double Grey() const { return m_grey; }
    bool UseAverage() const { return m_useAverage; }
    bool UseMaximum() const { return m_useMaximum; }
    bool UseSubstrate() const { return m_useSubstrate; }
    bool UsePrimaries() const { return m_usePrimaries; }
    bool UseGrey() const { return m_useGrey; }
    const char* Formula() const { return m_formula; }
    int Error() const { return m_error; }

private:
    TRefineThresholds() = default;
    int m_maxNrCycles = 0;
    double m_average = 0, m_maximum = 0, m_substrate = 0, m_primaries = 0, m_grey = 0;
    bool m_useAverage = false, m_useMaximum = false, m_useSubstrate = false, m_usePrimaries = false,
         m_useGrey = false;
    char m_formula[kRecordTextSize] = {};
    int m_error = 0;
};

} // namespace Kastrel
