// CFileBased_TestSheetData: the sample list read from and written to its ".TSD" test sheet
// description file.
#pragma once

#include "TestSheetData.h"

#include <string>

class CTsdSheet;
struct rdb_db;

class CFileBased_TestSheetData : public CTestSheetData {
public:
    static constexpr int kVersion = 2;

    CFileBased_TestSheetData(CQN_ErrorHandler* handler, const char* versionText);
    ~CFileBased_TestSheetData() override;

    int SetTSDFile(const char* dataInFolder, const char* tsdName);
    int ChangeTSDFileName(const char* tsdName);
    const char* GetTSDFileName() const { return m_fileName.c_str(); }
    const char* GetDataInPath() const { return m_dataInFolder.c_str(); }
    const char* GetTSDFullPath() const { return m_fullPath.c_str(); }
    // The temporary file a write goes through: beside the target, named after its file name in
    // lower case with ".tsd" replaced by ".tmp".
    std::string GetTemporaryPath() const;

    int ReadTsdFile(const char* dataInFolder, const char* tsdName, const char* outputFolder, CTsdSheet* sheet);
    int WriteTsdFile(const char* dataInFolder, const char* tsdName, CTsdSheet* sheet);
    int TSDRead_FullImageInfo(int count, CTsdSheet* sheet);
    int TSDWrite_FullImageInfo(CTsdSheet* sheet);

private:
    void CloseDatabase();
    int ReadGeneral(const char* tsdName, const char* outputFolder, CTsdSheet* sheet, int& count);
    int WriteGeneral(CTsdSheet* sheet);

    std::string m_fileName;
    std::string m_dataInFolder;
    std::string m_fullPath;
    rdb_db* m_db = nullptr;
    int m_fileId = 0;
};
