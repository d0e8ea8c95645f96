// What the test sheet description file needs of the sheet that owns it: its output description
// and the sheet's own keys of the "layout" topic and of each sample topic. The test sheet
// implements it.
#pragma once

class COutputFileSpecs_Priv;
struct rdb_db;

class CTsdSheet {
public:
    virtual ~CTsdSheet() = default;

    // The current output description, or null.
    virtual COutputFileSpecs_Priv* GetOutputFileSpecs() = 0;
    // Gives the sheet a description of the format (a new one when the format changes), reset to
    // its defaults and named after name in folder; 0 on success.
    virtual int SetOutputFileFormat(int format, const char* folder, const char* name) = 0;
    virtual int TSDRead_ExtraTestsheetOptions(rdb_db* db) = 0;
    virtual int TSDWrite_ExtraTestsheetOptions(rdb_db* db, int fileId) = 0;
    virtual int TSDRead_ExtraSampleOptions(rdb_db* db, int index, const char* topic) = 0;
    virtual int TSDWrite_ExtraSampleOptions(rdb_db* db, int fileId, int index, const char* topic) = 0;
};
