// Halvorn: the printing-condition program.
#include <HalvornCore/HVN_Application.h>

int main(int argc, char** argv) { return Halvic::runApplication(argc, argv); }
