// CTestSheetData: the sample list of one test sheet (1000 slots), its title, the force-solid
// setting and the version text that the captions show for "{VERSION}".
#pragma once

#include <string>

class CQN_ErrorHandler;
class CSampleContents_Priv;

class CTestSheetData {
public:
    static constexpr int kMaxSamples = 1000;
    static constexpr int kNotPlaced = 1000;

    CTestSheetData(CQN_ErrorHandler* handler, const char* versionText);
    virtual ~CTestSheetData();
    CTestSheetData(const CTestSheetData&) = delete;
    CTestSheetData& operator=(const CTestSheetData&) = delete;

    int ClearTestSheetData();
    int SetTestSheetTitle(const char* title);
    const std::string& GetTestSheetTitle() const { return m_title; }
    int GetForceSolid() const { return m_forceSolid; }
    void SetForceSolid(int forceSolid) { m_forceSolid = forceSolid; }
    const std::string& GetVersionText() const { return m_versionText; }
    CQN_ErrorHandler* ErrorHandler() const { return m_handler; }

    void DeleteAllSamples();
    int GetNumberOfSamples() const;
    CSampleContents_Priv* GetSample(unsigned int index) const;
    int AddNewSample(int* index);
    int RemoveSample(int index);
    int SetSortedIndex(unsigned int index, int value);
    void ResetSortedIndices();
    int SortSamplesByIndex();
    int RemoveUnplacedSamples();

    std::string TestSheetInfoText(int withImages, double resolution) const;
    void DumpTestSheetInfo(int withImages, double resolution) const;

protected:
    std::string m_versionText;
    CQN_ErrorHandler* m_handler;
    CSampleContents_Priv* m_samples[kMaxSamples] = {};
    std::string m_title;
    int m_forceSolid = 1;
};
