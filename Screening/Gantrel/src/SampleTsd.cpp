// The ".TSD" items of a sample: basic screen, perforation pattern, press curve and bound.
#include "SampleContents_Priv.h"

#include "TsdItems.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/Morvilex.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstring>

using namespace Gantrel;

namespace {

// A whole integer text (blanks around it allowed).
bool SampleWholeNumber(const std::string& text, int& value)
{
    long v = 0;
    if (!NumberText::parseInt(text, v) || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Adds one item; a failure records "Error %d in rdb_add_item(<topic> <item> value)".
bool Put(CQN_ErrorHandler* handler, const char* where, rdb_db* db, const char* topic, const char* item,
         const std::string& value, int code = 0)
{
    if (AddItem(db, topic, item, value))
        return true;
    const int error = rdb_err;
    handler->SetError(where, code != 0 ? code : error, "Error %d in rdb_add_item(<%s> <%s> %s)", error, topic, item,
                      value.c_str());
    return false;
}

} // namespace

int CSampleContents_Priv::TSDRead_CScrselBasicParams(rdb_db* db, const char* topic, double resolution)
{
    std::string text;
    if (FindItem(db, topic, "dot", text)) {
        const std::size_t n = std::min<std::size_t>(text.size(), CScrselBasicParams::kDotSize - 1);
        std::memcpy(m_basic.dot, text.data(), n);
        m_basic.dot[n] = '\0';
    }
    try {
        FindReal(db, topic, "angle", m_basic.angle);
        double ruling = 0.0;
        if (FindReal(db, topic, "ruling_at_outputppi", ruling) && resolution > 0.0) {
            // The ruling at 4000 ppi is finite as SetBasicParams takes it.
            if (!std::isfinite(ruling * 4000.0 / resolution))
                RefuseItem(db, topic, "ruling_at_outputppi", -1, "Not a finite number at 4000 ppi");
            m_basic.ruling = ruling * 4000.0 / resolution;
        } else {
            FindReal(db, topic, "ruling_4000PPI", m_basic.ruling);
        }
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, "CSampleContents_Priv::TSDRead_CScrselBasicParams", refused);
    }
    FindInt(db, topic, "shift_flag", m_basic.shiftFlag);
    FindInt(db, topic, "swapchaindir_flag", m_basic.swapChainDirFlag);
    FindInt(db, topic, "angle_rev_flag", m_basic.angleRevFlag);
    FindInt(db, topic, "hreg", m_basic.horizontalRegistration);
    FindInt(db, topic, "vreg", m_basic.verticalRegistration);
    FindInt(db, topic, "intens_resol", m_basic.intensityResolution);
    return 0;
}

int CSampleContents_Priv::TSDRead_CScrselPerforationParams(rdb_db* db, const char* topic, double resolution)
{
    int flag = 0;
    if (FindInt(db, topic, "newscreen", flag))
        m_perforation.SetPerforatedFlag(flag > 0 ? 1 : 0);
    if (m_perforation.GetPerforatedFlag() > 0) {
        const char* where = "CSampleContents_Priv::TSDRead_CScrselPerforationParams";
        if (m_perforation.GetMorvilex_ToModify()->LoadMorvilexParameters(db, topic) != 0)
            return m_handler->SetError(where, -1, "Error in LoadMorvilexParameters()");
        CEffectGroup* group = m_perforation.GetEffectGroup_ToModify();
        if (group->LoadEffectParameters_FromSample(db, topic, resolution) != 0)
            return m_handler->SetError(where, *group, 0);
        m_perforation.SetPerforatedFlag(m_perforation.IsPerforated() ? 1 : 0);
    }
    return 0;
}

int CSampleContents_Priv::TSDRead_CScrselIntensCompensation(rdb_db* db, const char* topic)
{
    int apply = 0;
    FindInt(db, topic, "icomp_ApplyCorvane", apply);
    if (apply < 1) {
        m_curve.SetParameters(false, 'C', 50, 0.0, 1.0);
        return 0;
    }
    char letter = 'C';
    std::string text;
    if (FindItem(db, topic, "icomp_CorvaneLetter", text) && !text.empty())
        letter = text[0];
    int number = 50;
    double minimum = 0.0;
    double maximum = 1.0;
    double keep0 = 0.0;
    double keep100 = 0.0;
    int shapeHL = 0;
    int shapeSH = 0;
    bool any = false;
    FindInt(db, topic, "icomp_CorvaneNumber", number);
    try {
        FindReal(db, topic, "icomp_CorvaneMinimum", minimum);
        FindReal(db, topic, "icomp_CorvaneMaximum", maximum);
        any |= FindReal(db, topic, "icomp_CorvaneKeep0", keep0);
        any |= FindReal(db, topic, "icomp_CorvaneKeep100", keep100);
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, "CSampleContents_Priv::TSDRead_CScrselIntensCompensation", refused);
    }
    m_curve.SetParameters(true, letter, number, minimum, maximum);
    any |= FindInt(db, topic, "icomp_CorvaneShapeHL", shapeHL);
    any |= FindInt(db, topic, "icomp_CorvaneShapeSH", shapeSH);
    if (any)
        m_curve.SetFlexibleParameters(keep0, shapeHL, keep100, shapeSH);
    return 0;
}

int CSampleContents_Priv::TSDRead_boundinfo(rdb_db* db, const char* topic)
{
    std::string text;
    if (FindItem(db, topic, "bound_type", text)) {
        int number = 0;
        if (SampleWholeNumber(text, number))
            m_boundType = number;
        else if (text == "CROP")
            m_boundType = 0;
        else if (text == "PROP")
            m_boundType = 2;
        else
            m_boundType = 1;
    }
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    try {
        FindReal(db, topic, "bound_left_mm", left);
        FindReal(db, topic, "bound_right_mm", right);
        FindReal(db, topic, "bound_bottom_mm", bottom);
        FindReal(db, topic, "bound_top_mm", top);
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, "CSampleContents_Priv::TSDRead_boundinfo", refused);
    }
    return SetImageBound_mm(left, right, bottom, top);
}

int CSampleContents_Priv::TSDWrite_CScrselBasicParams(rdb_db* db, int /*fileId*/, const char* topic,
                                                      double /*resolution*/)
{
    const char* where = "CSampleContents_Priv::TSDWrite_CScrselBasicParams";
    const bool ok = Put(m_handler, where, db, topic, "dot", m_basic.dot) &&
                    Put(m_handler, where, db, topic, "angle", RealText(m_basic.angle)) &&
                    Put(m_handler, where, db, topic, "ruling_4000PPI", RealText(m_basic.ruling)) &&
                    Put(m_handler, where, db, topic, "shift_flag", IntText(m_basic.shiftFlag)) &&
                    Put(m_handler, where, db, topic, "swapchaindir_flag", IntText(m_basic.swapChainDirFlag)) &&
                    Put(m_handler, where, db, topic, "angle_rev_flag", IntText(m_basic.angleRevFlag)) &&
                    Put(m_handler, where, db, topic, "hreg", IntText(m_basic.horizontalRegistration)) &&
                    Put(m_handler, where, db, topic, "vreg", IntText(m_basic.verticalRegistration)) &&
                    Put(m_handler, where, db, topic, "intens_resol", IntText(m_basic.intensityResolution));
    return ok ? 0 : m_handler->GetErrorNr();
}

int CSampleContents_Priv::TSDWrite_CScrselPerforationParams(rdb_db* db, int /*fileId*/, const char* topic,
                                                            double resolution)
{
    const char* where = "CSampleContents_Priv::TSDWrite_CScrselPerforationParams";
    m_perforation.SetPerforatedFlag(m_perforation.IsPerforated() ? 1 : 0);
    if (!Put(m_handler, where, db, topic, "newscreen", IntText(m_perforation.GetPerforatedFlag())))
        return m_handler->GetErrorNr();
    CMorvilex* cell = m_perforation.GetMorvilex_ToModify();
    if (cell->HasValidProperties() && cell->WriteMorvilexParameters(db, topic) != 0)
        return m_handler->SetError(where, *cell, 0);
    CEffectGroup* group = m_perforation.GetEffectGroup_ToModify();
    if (group->HasAnEffect() && group->WriteEffectParameters_FromSample(db, topic, resolution) != 0)
        return m_handler->SetError(where, *group, 0);
    return 0;
}

int CSampleContents_Priv::TSDWrite_CScrselIntensCompensation(rdb_db* db, int /*fileId*/, const char* topic,
                                                             double /*resolution*/)
{
    const char* where = "CSampleContents_Priv::TSDWrite_CScrselIntensCompensation";
    if (!Put(m_handler, where, db, topic, "icomp_ApplyCorvane", IntText(m_curve.defined ? 1 : 0)))
        return m_handler->GetErrorNr();
    if (!m_curve.defined)
        return 0;
    bool ok = Put(m_handler, where, db, topic, "icomp_CorvaneLetter", std::string(1, m_curve.letter)) &&
              Put(m_handler, where, db, topic, "icomp_CorvaneNumber", IntText(m_curve.number)) &&
              Put(m_handler, where, db, topic, "icomp_CorvaneMinimum", RealText(m_curve.minimum)) &&
              Put(m_handler, where, db, topic, "icomp_CorvaneMaximum", RealText(m_curve.maximum));
    double keep0 = 0.0;
    double keep100 = 0.0;
    int shapeHL = 0;
    int shapeSH = 0;
    if (ok && m_curve.GetFlexibleParameters(keep0, shapeHL, keep100, shapeSH))
        ok = Put(m_handler, where, db, topic, "icomp_CorvaneKeep0", RealText(keep0)) &&
             Put(m_handler, where, db, topic, "icomp_CorvaneShapeHL", IntText(shapeHL)) &&
             Put(m_handler, where, db, topic, "icomp_CorvaneKeep100", RealText(keep100)) &&
             Put(m_handler, where, db, topic, "icomp_CorvaneShapeSH", IntText(shapeSH));
    return ok ? 0 : m_handler->GetErrorNr();
}

int CSampleContents_Priv::TSDWrite_boundinfo(rdb_db* db, int /*fileId*/, const char* topic, double /*resolution*/)
{
    const char* where = "CSampleContents_Priv::TSDWrite_boundinfo";
    const bool ok = Put(m_handler, where, db, topic, "bound_type", IntText(m_boundType)) &&
                    Put(m_handler, where, db, topic, "bound_left_mm", RealText(m_bound.left)) &&
                    Put(m_handler, where, db, topic, "bound_right_mm", RealText(m_bound.right)) &&
                    Put(m_handler, where, db, topic, "bound_bottom_mm", RealText(m_bound.bottom)) &&
                    Put(m_handler, where, db, topic, "bound_top_mm", RealText(m_bound.top));
    return ok ? 0 : m_handler->GetErrorNr();
}
