// The chart table database of one layout: its tables (sheets), pages and places (blocks of
// patches in a grid), the patches in measuring order with their device values, and the current
// sample of a measuring walk. TMTDbRdb reads the description from the installation's resource
// files, TMTDbCgats derives it from a layout's CGATS chart.
//
// Numbering: tables, pages, places, columns and rows count from 1, and so do the samples of
// the walk (tables, then pages, places, rows, columns within a row). Sample 0 is no sample.
// Every number is at most 255: a description beyond that sets the error mark.
// Errors are reported as " MTDB Error : <message> \n" through the kernel's error line; a
// failed opening sets the error mark, which users check before anything else.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/signals2/signal.hpp>

#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/TLayoutPattern.h>

namespace Ostrivo {
class TLayoutStore;
}

class OSTRIVO_EXPORT TMTDb {
public:
    // The five indices of one sample.
    struct Indices {
        unsigned char table = 0, page = 0, place = 0, column = 0, row = 0;
    };
    // Samples and places a description may hold; more sets the error mark.
    static constexpr int kMaxSamples = 1 << 20;
    static constexpr int kMaxPlaces = 1 << 16;
    static constexpr int kMaxNumber = 255;
    static constexpr int kMaxInks = 15;

    virtual ~TMTDb();
    TMTDb(const TMTDb&) = delete;
    TMTDb& operator=(const TMTDb&) = delete;

    // ---- The description (0 on success, -1 on failure unless a value is named)
    virtual int GetColorModel() = 0; // the colour model, -1 when unknown
    virtual int GetPageSize(double* width, double* height) = 0;
    virtual int GetRefPlace(int table, int page, int ref, double* x, double* y) = 0;
    virtual int GetOnePlace(int table, int page, int place, double* x, double* y) = 0;
    // Three corners: x[3], y[3].
    virtual int GetPlace(int table, int page, int place, double* x, double* y) = 0;
    virtual int GetPatternSize(int table, int page, int place, double* width, double* height) = 0;
    virtual int GetGapSize(int table, int page, int place, double* width, double* height) = 0;
    virtual int GetPosition(const char* name, double* x, double* y, double* width, double* height) = 0;
    virtual int GetNrTables() = 0; // -1 on failure
    virtual int GetNrPages(int table) = 0;
    virtual int GetNrPlaces(int table, int page) = 0;
    virtual int GetNrPatterns(int table, int page, int place, int* nx, int* ny) = 0;
    virtual int GetRefLocationName(int table, int page, int ref, std::string& name) = 0;
    virtual int GetNrInksOfChart() = 0; // -1 when unknown
    // GetNrInks values each.
    virtual int GetStartDeviceValues(int table, int page, int place, double* values) = 0;
    virtual int GetDeviceValueSteps(int table, int page, int place, double* values) = 0;

    // ---- State
    int GetError() const { return m_error; }
    const std::string& GetLayoutName() const { return m_layoutName; }
    // The number of samples (counted when not known yet); -1 when it cannot be counted.
    int GetNrSamples();
    int GetNrInks();
    // Makes sample n (0 to the count) current and emits the signal with n - 1; -1 (and nothing
    // emitted) for a number outside.
    int SetCurrentSample(int n);
    int GetCurrentSample() const { return m_current; }
    // The first sample of n's row; -1 outside the samples.
    int GetRowStartSample(int n);
    // Makes the first sample of n's place current and answers it; -1 outside the samples.
    int GetPlaceStartSample(int n);
    int GetOption() const { return m_option; }
    void SetOption(int option) { m_option = option; }
    // Measures every row in c columns, keeping the length of the first row of place 1 of
    // page 1 of table 1, and builds the lists again. -1 for c below 2 (nothing changes) or
    // when the lists cannot be built (error mark).
    int SetColumnCount(int c);

    // Device values (ink percent) of sample n counted from 0: GetNrInks values. 0, or -1 for
    // n outside the samples; 0 with nothing written when the place's values cannot be read.
    int GetSampleDeviceValues(int n, double* values);
    // The first sample (counted from 0) whose first count device values differ from values by
    // less than 0.5 in sum: from the current sample's place on, then from table 1 up to the
    // current table. 0 with *sample set, or -1 when none matches.
    int FindSampleByDeviceValues(const double* values, int count, int* sample);

    // Predicates on the current sample: 1, 0, or -1 without a current sample.
    int IsFirstInRow();
    int IsLastInRow();
    int IsFirstInPlace();
    int IsLastInPlace();
    int IsLastInTable();
    // The current sample's place: grid, pattern and gap sizes. 0, or -1.
    int GetPlaceGeometry(int* nx, int* ny, double* patternWidth, double* patternHeight, double* gapWidth,
                         double* gapHeight);
    int GetCurrentIndices(Indices* indices) const;
    int GetSampleIndices(int n, Indices* indices) const;
    // The number of the sample with these indices; -1 when none.
    int FindSample(int table, int page, int place, int column, int row) const;
    // The origin of the current sample's place, asked anew on every call.
    int GetPlaceOrigin(double* x, double* y);
    // The origin and the page's reference place 0, asked once per place.
    int GetPlaceStartAndReference(double* x, double* y, double* refX, double* refY);
    // Every place; a failing query ends the list there.
    Ostrivo::TLayoutPatternList GetPatternList();
    // Builds the place records and the sample map. 0, or -1.
    int InitLists();

    // Carries the number (from 0) of the sample that becomes current.
    boost::signals2::signal<void(int)> signalCurrentSample;

protected:
    explicit TMTDb(const char* layoutName);
    void SetErrorMark() { m_error = 1; }
    // The error line " MTDB Error : <message> \n" (nothing while quiet).
    void Report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // Overrides of SetColumnCount (0: none).
    double WidthOverride() const { return m_widthOverride; }
    int ColumnOverride() const { return m_columnOverride; }

private:
    struct Place {
        int nx = 0, ny = 0;
        double patternWidth = 0, patternHeight = 0;
        double patchWidth = 0, patchHeight = 0; // pattern minus gap
        double gapWidth = 0, gapHeight = 0;
        bool valuesRead = false;
        std::vector<double> start, step;
        bool referenceRead = false;
        double refX = 0, refY = 0, x = 0, y = 0;
        int firstSample = 0;
    };
    Place* PlaceOf(const Indices& i);
    const Place* PlaceOf(const Indices& i) const;
    bool IsSample(int n) const; // a map entry with a sample (1-based)
    Place* CurrentPlace();
    bool ReadDeviceValues(const Indices& i, Place& place);
    static void Advance(std::vector<double>& values, const std::vector<double>& steps);
    bool ValuesAt(int n, std::vector<double>& values);
    // The first sample in [from, to) that matches; -1 when none.
    int SearchSamples(int from, int to, const double* values, int count);
    int CurrentPredicate(int which);
    int CountSamples();

    std::vector<std::vector<std::vector<Place>>> m_places;
    int m_error = 0;
    std::string m_layoutName;
    int m_nrSamples = -1;
    int m_current = 0;
    int m_option = 0;
    double m_widthOverride = 0.0;
    int m_columnOverride = 0;
    std::vector<Indices> m_map;
    std::vector<int> m_tableStart; // first sample of each table (1-based tables)
    int m_nrInks = -1;
    mutable bool m_quiet = false;
};

namespace Ostrivo {
// The chart tables of a layout of store: a TMTDbCgats for a layout with a CGATS chart, else a
// TMTDbRdb. Null without a store or for an unknown name. The caller owns the result.
OSTRIVO_EXPORT std::unique_ptr<TMTDb> OpenChartTables(const TLayoutStore* store, const char* name);
// The same over the library's current layout store.
OSTRIVO_EXPORT std::unique_ptr<TMTDb> OpenChartTables(const char* name);
} // namespace Ostrivo
