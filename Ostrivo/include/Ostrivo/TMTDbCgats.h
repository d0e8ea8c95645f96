// The chart tables of a layout's CGATS chart: tables of rows x columns patches, the last table
// split into one or two places by the chart's row length, places laid out from a fixed origin.
#pragma once

#include <memory>

#include <Nucleorin/TCgats.h>
#include <Ostrivo/TMTDb.h>

class OSTRIVO_EXPORT TMTDbCgats : public TMTDb {
public:
    // Copies chart; the instrument name decides the page size and the reference places. An
    // empty layout name builds no lists. A chart with a reader error or without rows or
    // columns sets the error mark.
    TMTDbCgats(const char* layoutName, const TCgats& chart, const char* instrument);
    ~TMTDbCgats() override;

    int GetColorModel() override;
    int GetPageSize(double* width, double* height) override;
    int GetRefPlace(int table, int page, int ref, double* x, double* y) override;
    int GetOnePlace(int table, int page, int place, double* x, double* y) override;
    int GetPlace(int table, int page, int place, double* x, double* y) override;
    int GetPatternSize(int table, int page, int place, double* width, double* height) override;
    int GetGapSize(int table, int page, int place, double* width, double* height) override;
    int GetPosition(const char* name, double* x, double* y, double* width, double* height) override;
    int GetNrTables() override;
    int GetNrPages(int table) override;
    int GetNrPlaces(int table, int page) override;
    int GetNrPatterns(int table, int page, int place, int* nx, int* ny) override;
    int GetRefLocationName(int table, int page, int ref, std::string& name) override;
    int GetNrInksOfChart() override;
    int GetStartDeviceValues(int table, int page, int place, double* values) override;
    int GetDeviceValueSteps(int table, int page, int place, double* values) override;

    // The grid rule of the sequencers that measure the last table as one place of full rows.
    void SetSingleLastPlace(bool on) { m_singleLastPlace = on; }
    // Stores the three corners of the places (GetPlace answers -1 until then).
    void SetCorners(const double* x, const double* y);

private:
    // Samples of table t (1-based); 0 outside.
    int SamplesInTable(int table) const;
    int RowLength() const;
    // Page p of table t is one place of a single column (of more than one patch) or a single row.
    bool IsSingleColumn(int table, int page);
    bool IsSingleRow(int table, int page);

    TCgats m_chart;
    bool m_hasCorners = false;
    double m_cornerX[3] = {0, 0, 0};
    double m_cornerY[3] = {0, 0, 0};
    bool m_eyeOneIO = false;
    bool m_swing = false;
    bool m_singleLastPlace = false;
    int m_rows = 0;
    int m_columns = 0;
    int m_samples = 0;
};
