#include <HalvornWizard/HVN_JobFailure.h>

#include <HalvornCore/HVN_Exception.h>

namespace Halvic {

std::string jobFailureKey(const std::function<void()>& work, std::string& detail, const std::string& fallbackKey)
{
    try {
        work();
        return std::string();
    } catch (const HVN_Exception& error) {
        detail = error.getDetail();
        return "hvn." + error.getMessage();
    } catch (...) {
        detail = "unknown exception";
        return fallbackKey;
    }
}

}  // namespace Halvic
