// The generator run. Rendering is not part of this build yet: the run reports that plainly.
#include "Generator.h"

#include <Dottavel/ErrorHandler.h>

int CGantrel::generate_output(const std::string& /*mapName*/, int /*positions*/, CTestSheet_Priv* /*sheet*/,
                              COutputFileSpecs_Priv* /*specs*/, CTestSheet::ProgressFunction /*progress*/)
{
    return m_handler->SetError("CGantrel::generate_output", -1, "Sheet rendering is not available in this build");
}
