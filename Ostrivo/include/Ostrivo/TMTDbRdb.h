// The chart tables of a built-in layout, read from the resource files "calib.res",
// "table.res", "page.res", "location.res" and "pattern.res" of the "cmn" area; the layout
// name is the topic of every key.
#pragma once

#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Ostrivo/TMTDb.h>

struct rdb_db;

class OSTRIVO_EXPORT TMTDbRdb : public TMTDb {
public:
    // Finds the five files with the library's file search.
    TMTDbRdb(const TCMSLibraryPtr& library, const char* layoutName, const char* instrument);
    // Reads the given files in order (for tests and fuzzing).
    TMTDbRdb(const std::vector<std::string>& files, const char* layoutName, const char* instrument);
    ~TMTDbRdb() override;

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

private:
    void Open(const std::vector<std::string>& files, const char* instrument);
    bool Int(const std::string& key, int* value);
    bool Real(const std::string& key, double* value);
    bool Real(const char* topic, const std::string& key, double* value);
    int Values(const std::string& key, double* values);

    rdb_db* m_db = nullptr;
    std::string m_instrument;
};
