// The sequencers of the kinds of instrument: manual (only counts), strip reader (defines each
// row), XY strip reader (defines each place), table (places each table, registers its pages
// with reference points and positions the head for every patch or row).
#pragma once

#include <vector>

#include <Ostrivo/TMeasureInterFace.h>

class OSTRIVO_EXPORT TMeasureInterFaceManual : public TMeasureInterFace {
public:
    explicit TMeasureInterFaceManual(const char* layoutName) : TMeasureInterFace(layoutName) {}
    int MoveToNextSample() override;
    int MoveToSample(int sample, bool current) override;
};

class OSTRIVO_EXPORT TMeasureInterFaceStripReader : public TMeasureInterFace {
public:
    explicit TMeasureInterFaceStripReader(const char* layoutName) : TMeasureInterFace(layoutName) {}
    int MoveToNextSample() override;
    int MoveToSample(int sample, bool current) override;
};

class OSTRIVO_EXPORT TMeasureInterFaceXYStripReader : public TMeasureInterFace {
public:
    explicit TMeasureInterFaceXYStripReader(const char* layoutName);
    int GetCurrentPercentConsumed() override;
    int MeterMeasureStarted() override;
    int MeterTargetLoaded() override;
    int MeterPageInserted() override;
    int MoveToNextSample() override;
    int MoveToSample(int sample, bool current) override;

    // Percent of rows r done of t strips, rounded half up.
    static int PercentOfRows(int row, int strips);

private:
    // The place target of the current sample; w, h reduced by the gaps when net.
    int DefinePlace(bool net);
};

class OSTRIVO_EXPORT TMeasureInterFaceTable : public TMeasureInterFace {
public:
    // The registration of one page on the measuring table.
    struct Registration {
        double tx = 0, ty = 0;
        double a = 0;   // rotation (radians)
        double sx = 1;  // x scale at the first row
        double sx2 = 1; // x scale at the third reference point
        double h = 0;   // inverse height
        double sy = 1;  // y scale
        double e0x = 0, e0y = 0; // the page's first expected reference point
    };
    struct Point {
        double x = 0, y = 0;
    };

    explicit TMeasureInterFaceTable(const char* layoutName) : TMeasureInterFace(layoutName) {}
    ~TMeasureInterFaceTable() override;
    int MoveToNextSample() override;
    int MoveToSample(int sample, bool current) override;
    int MoveToTableStart(int table, bool replace) override;
    void Stop() override;

    // The registration from expected and measured reference points (2 or 3 of each; two are
    // the ends of a row or of a lone column); false with the reason logged when the points
    // cannot register a page.
    static bool Register(const Point* expected, const Point* measured, int count, bool mirrorTest,
                         Registration& registration);
    // A chart point of a registered page on the table.
    static Point Transform(const Registration& registration, Point chart);
    const std::vector<Registration>& GetRegistrations() const { return m_registrations; }

private:
    // Registers the pages of table t with the user's reference points. 0, -2 cancelled, -1.
    int IterateLocations(int table);
    void MoveHome(TSpectrophotometer& meter);

    std::vector<Registration> m_registrations;
};
