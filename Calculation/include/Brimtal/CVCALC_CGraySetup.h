// The gray balance setup of a setup: the gray inks, the gray target that cyan, magenta and
// yellow should print together, and the desired gray values of each measurement type. An
// abstract interface; the setup owns the implementation and destroys it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CGray_element.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Brimtal/CVCALC_Constants.h>

namespace CorvaneCalculator {

// Desired gray values: gray tone with its composition, to the desired sample. Tones within
// 0.0001 are one key.
using CVCALC_GrayDesiredValues = std::map<CVCALC_CGray_element, CVCALC_CColorSample>;

class BRIMTAL_EXPORT CVCALC_CGraySetup {
public:
    CVCALC_CGraySetup();
    CVCALC_CGraySetup(const CVCALC_CGraySetup& other);
    // Copies nothing: the interface has no data.
    CVCALC_CGraySetup& operator=(const CVCALC_CGraySetup& other);

    // The gray target's inks, kind, source name, measurement condition, standard and paper; 0.
    virtual int GetGrayTargetInfo(std::vector<CVCALC_CInk>& inks, int& kind, std::string& sourceName,
                                  std::string& measurementCondition, std::string& standard,
                                  std::string& paper) const = 0;
    virtual int GetGrayTargetType() const = 0;
    // Sets the gray target of a kind (0 user, 1 linear, 2 G7 of GRACoL, 3 outside profile,
    // 4 preset file); the desired values stay. 0 or an event number.
    virtual int SetGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind, const std::string& sourceName,
                              const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid,
                              const std::vector<CVCALC_CColorComposition>& compositions,
                              const std::vector<CVCALC_CColorSample>& samples,
                              const std::string& measurementCondition, const std::string& standard,
                              const std::string& paperText) = 0;
    // Changes the kind of the target and brings the desired values along.
    virtual int ChangeGrayTarget(const std::vector<CVCALC_CInk>& inks, int& kind, const std::string& sourceName,
                                 const std::string& measurementCondition, const std::string& standard,
                                 const std::string& paperText) = 0;
    // The colour space text and the ranges of L*, a* and b* of the gray values; code 1 (CIELAB).
    virtual void GetGrayTargetColorSpace(std::string& text, double& minL, double& maxL, double& minA,
                                         double& maxA, double& minB, double& maxB, int& code) const = 0;
    virtual const std::vector<CVCALC_CInk>& GetGrayInks() const = 0;
    // One solid per gray ink; only for the user-defined and linear kinds.
    virtual int SetSolidsGreyInks(const std::vector<CVCALC_CColorSample>& solids) = 0;
    virtual int GetSolidsGreyInks(std::vector<CVCALC_CColorSample>& solids) const = 0;
    virtual int GetPaperSolid(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid) const = 0;
    virtual int SetPaperSolid(double neutralGray, const CVCALC_CColorSample& paper,
                              const CVCALC_CColorSample& solid) = 0;
    // The desired values of a type without measured paper and solid; an empty map is first
    // filled with the type's stored tones, otherwise its keys are the tones asked for.
    virtual int GetGrayDesiredValues(double neutralGray, const EMeasurementType& type,
                                     CVCALC_GrayDesiredValues& values) const = 0;
    virtual int SetGrayDesiredValues(const EMeasurementType& type, const CVCALC_GrayDesiredValues& values) = 0;
    virtual int GetNumGrayDesiredValues(const EMeasurementType& type) const = 0;
    // Always true for values from CGATS files.
    virtual bool HasGrayDesiredValue(const EMeasurementType& type, double grayTone) const = 0;
    virtual CVCALC_CColorComposition GetGrayComposition(double grayTone) const = 0;
    virtual int GetGrayDesiredValue(double neutralGray, double grayTone, CVCALC_CGray_element& element,
                                    CVCALC_CColorSample& sample) const = 0;
    virtual std::string toString(int level, const char* title) const = 0;

protected:
    // The gray setup lives inside its setup and is destroyed with it.
    virtual ~CVCALC_CGraySetup();
};

} // namespace CorvaneCalculator
