// The two statics of the services that the program's start makes before its start-up object,
// so that they are released after it at exit.
#pragma once

namespace Halvic {

// The application-context statics (the services and the context object).
void makeApplicationContextStatics();
// The holder of the colour-management library (empty until the services start).
void makeCMSLibraryHolder();

}  // namespace Halvic
