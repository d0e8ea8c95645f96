// What an owner of parameter editors hears from them: every change of an editor's widget.
#pragma once

class QWidget;

namespace Halvic {

class HVN_ParameterEditorDelegate {
public:
    virtual ~HVN_ParameterEditorDelegate();
    // The widget of the editor whose value changed; the default does nothing.
    virtual void parameterChanged(QWidget* widget);
};

}  // namespace Halvic
