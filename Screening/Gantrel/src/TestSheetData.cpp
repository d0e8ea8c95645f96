// The sample list of a test sheet: adding, removing, sorting and the sheet information.
#include "TestSheetData.h"

#include "SampleContents_Priv.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cstdio>
#include <new>

CTestSheetData::CTestSheetData(CQN_ErrorHandler* handler, const char* versionText)
    : m_versionText(versionText != nullptr ? versionText : ""), m_handler(handler)
{
}

CTestSheetData::~CTestSheetData()
{
    DeleteAllSamples();
}

int CTestSheetData::ClearTestSheetData()
{
    m_forceSolid = 1;
    DeleteAllSamples();
    m_title.clear();
    return 0;
}

int CTestSheetData::SetTestSheetTitle(const char* title)
{
    m_title = title != nullptr ? title : "";
    return 0;
}

void CTestSheetData::DeleteAllSamples()
{
    for (CSampleContents_Priv*& sample : m_samples) {
        delete sample;
        sample = nullptr;
    }
}

int CTestSheetData::GetNumberOfSamples() const
{
    return static_cast<int>(std::count_if(std::begin(m_samples), std::end(m_samples),
                                          [](const CSampleContents_Priv* s) { return s != nullptr; }));
}

CSampleContents_Priv* CTestSheetData::GetSample(unsigned int index) const
{
    return index < static_cast<unsigned int>(kMaxSamples) ? m_samples[index] : nullptr;
}

int CTestSheetData::AddNewSample(int* index)
{
    const char* where = "CTestSheetData::AddNewSample";
    int slot = 0;
    while (slot < kMaxSamples && m_samples[slot] != nullptr)
        ++slot;
    if (slot == kMaxSamples)
        return m_handler->SetError(where, -1, "Could not add new sample (maximum number %d reached)", kMaxSamples);
    CSampleContents_Priv* sample = new (std::nothrow) CSampleContents_Priv(m_handler, m_versionText.c_str());
    if (sample == nullptr)
        return m_handler->SetError(where, 2, "Could not create new sample");
    m_samples[slot] = sample;
    if (index != nullptr)
        *index = slot;
    if (sample->SetDefaults() != 0)
        return m_handler->AppendError(where, 3, "Error in pNewSample->SetDefaults");
    return 0;
}

int CTestSheetData::RemoveSample(int index)
{
    if (index < 0 || index >= kMaxSamples)
        return m_handler->SetError("CTestSheetData::RemoveSample", -2,
                                   "Requested sample to remove (%d) higher then number of samples (%d)", index,
                                   kMaxSamples);
    delete m_samples[index];
    m_samples[index] = nullptr;
    return 0;
}

int CTestSheetData::SetSortedIndex(unsigned int index, int value)
{
    if (index >= static_cast<unsigned int>(kMaxSamples))
        return m_handler->SetError("CTestSheetData::SetSortedIndex", -1, "Invalid sample index");
    if (m_samples[index] != nullptr)
        m_samples[index]->SetSortedIndex(value);
    return 0;
}

void CTestSheetData::ResetSortedIndices()
{
    for (CSampleContents_Priv* sample : m_samples)
        if (sample != nullptr) {
            sample->SetSortedIndex(kNotPlaced);
            sample->SetStaggerRatio(-1.0);
        }
}

int CTestSheetData::SortSamplesByIndex()
{
    // Samples by ascending sorted index, samples before empty slots; the sort is stable so that
    // equal indices keep their slot order.
    std::stable_sort(std::begin(m_samples), std::end(m_samples),
                     [](const CSampleContents_Priv* a, const CSampleContents_Priv* b) {
                         if (a == nullptr || b == nullptr)
                             return a != nullptr && b == nullptr;
                         return a->GetSortedIndex() < b->GetSortedIndex();
                     });
    return RemoveUnplacedSamples();
}

int CTestSheetData::RemoveUnplacedSamples()
{
    for (CSampleContents_Priv*& sample : m_samples)
        if (sample != nullptr && sample->GetSortedIndex() >= kNotPlaced) {
            delete sample;
            sample = nullptr;
        }
    return 0;
}

std::string CTestSheetData::TestSheetInfoText(int withImages, double resolution) const
{
    std::string s = "\nTESTSHEET INFO\n==============\n";
    s += NumberText::format("Title:\n%s\n", m_title.c_str());
    s += NumberText::format("Number of images:\t%d \n", GetNumberOfSamples());
    if (withImages > 0) {
        s += "------------------------------------------- \nImages\n------------------------------------------- \n";
        for (int i = 0; i < kMaxSamples; ++i)
            if (m_samples[i] != nullptr) {
                s += NumberText::format("image %d\n", i);
                std::string text;
                m_samples[i]->GetInfoText("\t", resolution, text);
                s += text;
            }
    }
    return s;
}

void CTestSheetData::DumpTestSheetInfo(int withImages, double resolution) const
{
    std::fputs(TestSheetInfoText(withImages, resolution).c_str(), stdout);
}
