// Helpers of the curve-set document tests: a curve root folder, curve sets of logic "NONE" saved
// into it, documents made from a saved file, and reading files back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>

#include <TestSupport/TempDir.h>

#include "CVCALC_CCVCurveSet_i.h"
#include "CVCALC_CCorvaneStrategy_i.h"
#include "CVCALC_CHistory_element_i.h"
#include "HandlerLog.h"

namespace BrimtalTest {

using namespace CorvaneCalculator;

// The process inks cyan, magenta, yellow and black.
const std::vector<CVCALC_CInk>& processInks();
// Sixteen inks: the process inks, five classic colours and seven spot colours.
const std::vector<CVCALC_CInk>& sixteenInks();

CVCALC_CCorvaneCurve pressCurve(const char* name);
CVCALC_CCorvaneCurve flexibleCurve(const char* name, double keep0, int highlight, double keep100, int shadow);

// A curve root folder (with its "refdgc" subfolder) and one curve set with its handler.
class CurveRoot {
public:
    CurveRoot();

    std::string root() const { return m_dir.str(); }
    std::filesystem::path file(const std::string& name) const { return m_dir / name; }
    // The file of a curve set saved under name (".corvx" added).
    std::string text(const std::string& name) const;

private:
    TestSupport::TempDir m_dir;
};

// A curve set of logic "NONE" over inks with the given curves (linear where they run out).
struct NoneCurveSet {
    NoneCurveSet(const std::vector<CVCALC_CInk>& inks, const std::vector<CVCALC_CCorvaneCurve>& curves);
    NoneCurveSet() : NoneCurveSet(processInks(), {}) {}

    // A record of action "CurveChanges" with the curve set's strategy.
    CVCALC_CHistory_element_i record(long long id, bool completed) const;
    void addRecord(const CVCALC_CHistory_element_i& r) { ASSERT_EQ(curveSet.GetHistory().AddRecord(r), 0); }

    // Detail level 1 keeps the context lines that callers append.
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet_i curveSet;
};

// The saved document with its document type relaxed, so that documents the writer never makes
// (missing elements and attributes, free texts for the enumerations) still reach the reader.
std::string relaxedPrologue(const std::string& savedText);
// The saved text with body put in place of everything between the strategy element's end and
// the root's end.
std::string withTail(const std::string& savedText, const std::string& body);
// The text without its modificationDate element's content.
std::string withoutModificationDate(const std::string& text);

// Whether text holds part.
inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// xmllint validates the file against the document type it carries, without network.
bool xmllintValid(const std::filesystem::path& file, std::string* output = nullptr);

} // namespace BrimtalTest
