#include <HalvornWizard/HVN_ParameterEditorDelegate.h>

namespace Halvic {

HVN_ParameterEditorDelegate::~HVN_ParameterEditorDelegate() = default;

void HVN_ParameterEditorDelegate::parameterChanged(QWidget*) {}

}  // namespace Halvic
