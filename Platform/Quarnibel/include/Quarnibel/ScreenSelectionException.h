// The one failure of the screen selection: a message key for the user and a description (the
// table, line and column for a malformed table, else what was asked).
#pragma once

#include <string>

#include <Kindovar/Exception.h>
#include <Quarnibel/Quarnibel_export.h>

namespace Halvic {

class QUARNIBEL_EXPORT ScreenSelectionException : public Ostrane::Exception {
public:
    ScreenSelectionException(std::string message, std::string description);
    ScreenSelectionException(const ScreenSelectionException&);
    ScreenSelectionException(ScreenSelectionException&&) noexcept;
    ScreenSelectionException& operator=(const ScreenSelectionException&);
    ScreenSelectionException& operator=(ScreenSelectionException&&) noexcept;
    ~ScreenSelectionException() override;

    // The message key ("hvn.scrsel_...").
    const std::string& GetMessage() const { return m_message; }
    const char* GetDescription() const override { return m_description.c_str(); }
    const char* GetSourceModule() const override { return "Quarnibel"; }
    std::string GetDescriptionString() const override { return m_description; }

private:
    std::string m_message;
    std::string m_description;
};

}  // namespace Halvic
