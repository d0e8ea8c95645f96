// The curve-set and template folders of the calculation library are process-wide: a test that
// points them at its own curve root keeps the old ones in this object, which puts them back when
// it goes. As a fixture's last member it takes them after the other members are made and gives
// them back before those go, as SetUp and TearDown would.
#pragma once

#include <Brimtal/Brimtal.h>

#include <string>

namespace BrimtalTest {

class CurveSetFolders {
public:
    CurveSetFolders()
    {
        CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
        std::string extension;
        specs->GetCVCurveSet_Spec(m_curveSets, extension);
        specs->GetCVCurveSetTemplate_Spec(m_templates, extension);
    }
    ~CurveSetFolders()
    {
        CorvaneCalculator::CVCALC_CFileSpecs* specs = CorvaneCalculator::CVCALC_CFileSpecs::GetInstance();
        specs->SetCVCurveSet_Path(m_curveSets);
        specs->SetCVCurveSetTemplate_Path(m_templates);
    }
    CurveSetFolders(const CurveSetFolders&) = delete;
    CurveSetFolders& operator=(const CurveSetFolders&) = delete;

private:
    std::string m_curveSets;
    std::string m_templates;
};

}  // namespace BrimtalTest
