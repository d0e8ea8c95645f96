// Halvorn: the printing-condition program.
#include <HalvornCore/HVN_Application.h>
#include <HalvornWizard/HVN_Wizard.h>

int main(int argc, char** argv)
{
    Halvic::installProgramWizard();
    return Halvic::runApplication(argc, argv);
}
