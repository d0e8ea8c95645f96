// The patch sequencer: walks the patches of one chart layout in the order the current
// instrument measures them, over the layout and its chart tables, and tells the instrument
// each next target. One subclass per kind of instrument; Create picks it from the
// instrument's class. Sample numbers handed out are 0-based (the chart tables' number - 1).
//
// MoveToNextSample answers the new sample, or one of the codes below; the measuring thread
// ends the run on -1 and reports -3 and -4 as errors.
#pragma once

#include <memory>
#include <vector>

#include <boost/signals2/connection.hpp>

#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/TLayout.h>
#include <Ostrivo/Vocabulary.h>

class TCgats;
class TMTDb;
class TOneMeasurement;
class TSpectrophotometer;

class OSTRIVO_EXPORT TMeasureInterFace {
public:
    // Status values.
    static constexpr int kStatusUsable = 0;
    static constexpr int kStatusNoInstrument = 3;
    static constexpr int kStatusNoLayout = 6;     // layout unknown, chart tables missing or unusable
    static constexpr int kStatusNoMeasurement = 8; // the last measurement returned nothing
    // Answers of MoveToNextSample besides a sample number.
    static constexpr int kMoveEnd = -1;
    static constexpr int kMoveCancelled = -2;
    static constexpr int kMoveCalibrationFailed = -3;
    static constexpr int kMoveFailed = -4;

    explicit TMeasureInterFace(const char* layoutName);
    virtual ~TMeasureInterFace();
    TMeasureInterFace(const TMeasureInterFace&) = delete;
    TMeasureInterFace& operator=(const TMeasureInterFace&) = delete;

    // The sequencer for the current instrument: manual when asked, else by the instrument's
    // class (strip reader, XY strip reader, table; null for the others or without
    // instrument). A simulated instrument is filled from simulated (may be null). The caller
    // owns the result and checks its status.
    static TMeasureInterFace* Create(const char* layoutName, bool manual, const TCgats* simulated);

    virtual int GetCurrentPercentConsumed();
    virtual int MeterMeasureStarted();
    virtual int MeterTargetLoaded();
    virtual int MeterPageInserted();
    virtual int MoveToNextSample() = 0;
    // Positions the sequence at a 0-based sample; current: that sample is current, else the
    // next move lands on it.
    virtual int MoveToSample(int sample, bool current) = 0;
    // Makes the next move land on the first patch of table + 1 (table < 0: of the current
    // sample's table, or table 1 before the first move). 0, or -1.
    virtual int MoveToTableStart(int table, bool replace);
    virtual void Stop();

    int GetStatus() const { return m_status; }
    int GetTotalNumberOfMeas() const;
    int GetNrPages() const; // number of tables
    int GetNrDeviceCoord() const;
    // Device values as fractions (1.0 no ink).
    std::vector<double> GetDeviceCoord(int sample) const;
    int GetCurrentSample() const;
    std::vector<double> GetCurrentCoord() const;
    int GetCurrentLab(double* lab) const;
    int GetCurrentPageNr() const;
    // The 0-based sample whose device values (count fractions) match; -1 when none.
    int GetSampleNr(const double* values, int count) const;
    int IsLastPatchOfRow() const;
    int IsLastPatchOfPattern() const;
    int IsLastPatchOfTable() const;
    int IsFirstPatchOfPattern() const;
    void Continue();
    void Cancel();
    // The instrument's next measurement (owned by the instrument); null and status 8 when
    // none came, null and status 3 without instrument.
    TOneMeasurement* MeasureCurrent(bool spot);
    int GetColorModel() const;
    int SetParam(int columns);
    int SetMeasurementMode(Ostrivo::MIFMeasurementMode mode);
    int SetHomePositionOnErrorPolicy(bool home);
    // Fills a simulated instrument with one spectrum per sample: from simulated when it fits
    // the layout's inks and samples (its spectra, or predictions for its device values),
    // else predicted from the layout's device values or its reference Lab. Nothing is
    // handed over when anything is missing.
    void LoadSimulatedMeasurements(const TCgats* simulated);
    void SelectSimulatedForSample(int sample);

    const std::shared_ptr<Ostrivo::TLayout>& GetLayout() const { return m_layout; }
    TMTDb* GetChartTables() const { return m_tables.get(); }

protected:
    // A copy of the current instrument's pointer; null when none is current.
    static std::shared_ptr<TSpectrophotometer> Meter();
    // The common start of MoveToNextSample: the number of samples, -1 when it is unknown.
    int SampleCount() const;

    int m_status = kStatusUsable;
    std::shared_ptr<Ostrivo::TLayout> m_layout;
    std::unique_ptr<TMTDb> m_tables;

private:
    boost::signals2::scoped_connection m_simulatedFeed;
};
