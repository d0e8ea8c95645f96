// CScrParameters: one installed dot shape with the effect parameters it is made of, as listed by
// ScrResMgr::getDotShapesAndParamsFromPath.
#pragma once

#include <Dottavel/EffectParameters.h>
#include <Kovaterm/Kovaterm_export.h>

#include <string>

class KOVATERM_EXPORT CScrParameters {
public:
    // The dot-name texts of the groove and highlight records are cleared in the stored copy, so
    // that two dots with the same effects compare equal.
    CScrParameters(const std::string& dotCode, const std::string& dotName, const std::string& originalDotCode,
                   const std::string& originalDotName, const std::string& classicDotCode,
                   const std::string& screenInfo, const std::string& status, const scrparams& parameters,
                   int databaseVersion);

    const std::string& getDotCode() const { return m_dotCode; }
    const std::string& getDotName() const { return m_dotName; }
    const std::string& getOriginalDotCode() const { return m_originalDotCode; }
    const std::string& getOriginalDotName() const { return m_originalDotName; }
    const std::string& getClassicDotCode() const { return m_classicDotCode; }
    const std::string& getStatus() const { return m_status; }
    const std::string& getScreenInfo() const { return m_screenInfo; }
    const scrparams& getScreenEffectParameters() const { return m_parameters; }
    int getVelbrantDBVersion() const { return m_databaseVersion; }

    // Same classic dot and original dot name (case-blind) and byte-equal effect parameters.
    bool hasEqualEffectParams(const CScrParameters& other) const;

private:
    std::string m_dotCode;
    std::string m_dotName;
    std::string m_originalDotCode;
    std::string m_originalDotName;
    std::string m_classicDotCode;
    std::string m_status;
    std::string m_screenInfo;
    scrparams m_parameters;
    int m_databaseVersion;
};
