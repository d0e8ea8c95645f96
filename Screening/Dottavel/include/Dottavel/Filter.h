// CFilter: the output filter of a dot or a database screen: which angle families and which nominal
// rulings (at 4000 pixels per inch) may be produced. A value type; off lets everything through.
#pragma once

#include <Dottavel/Dottavel_export.h>
#include <Nestovar/Nestovar.h>

#include <memory>
#include <string>

struct rdb_db;

class DOTTAVEL_EXPORT CFilter {
public:
    CFilter();
    CFilter(const CFilter& other);
    CFilter(bool offset, bool flexo, double minimum, double maximum);
    ~CFilter();
    CFilter& operator=(const CFilter& other);
    // Flags and off values equal, limits within 0.1.
    bool operator==(const CFilter& other) const;
    bool operator!=(const CFilter& other) const { return !(*this == other); }

    void SetFilterOff();
    void SetFilter(bool offset, bool flexo, double minimum, double maximum);
    void SetFilterRulings(double minimum, double maximum);
    // Narrows this filter to what both allow.
    void SetFilterUnion(const CFilter& other);

    bool IsFilterOff() const;
    bool OffsetAngleAllowed() const;
    bool FlexoAngleAllowed() const;
    bool HasRulingsFiltered() const;
    double GetMinRuling() const;
    double GetMaxRuling() const;

    // Offset family: the whole-degree part leaves 0, 15, 30, 45, 60 or 75 after division by 90.
    static bool IsOffsetAngle(double angle);
    bool IsFilteredOut(double angle, double nominalRuling) const;
    // The groove effect's own exclusions; true: excluded.
    static bool InternalFilter(double angle, double ruling);

    // Topic "OutputFilter" of a dot: 0, 1 (no handle) or 2 (not read).
    int ReadFilterInfo(scrinfo_handle* handle, const char* dot, std::string& message);
    // 0, 1 (no handle or parent) or the resource library's error number.
    int WriteFilterInfo(rdb_db* handle, int parent, std::string& message) const;

private:
    struct Record;
    void restoreInvariant();
    std::unique_ptr<Record> m;
};
