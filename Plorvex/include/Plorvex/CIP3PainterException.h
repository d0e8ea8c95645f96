// The CIP3 painter's exception: a message and its code.
#pragma once

#include <string>

#include <Kindovar/LocalisableException.h>
#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class PLORVEX_EXPORT CIP3PainterException
    : public Ostrane::LocalisableException<CIP3PainterException, Ostrane::Localiser<CIP3PainterException>>,
      public Ostrane::ExceptionParams {
public:
    CIP3PainterException(std::string message, int code);
    CIP3PainterException(const CIP3PainterException&) = default;
    CIP3PainterException& operator=(const CIP3PainterException&) = default;
    ~CIP3PainterException() override;

    const char* GetDescription() const override;
    // "CIP3Painter".
    const char* GetSourceModule() const override;
    std::string GetDescriptionString() const override;
    int GetCode() const { return m_code; }

private:
    int m_code;
    std::string m_message;
};

} // namespace RasterOutput
