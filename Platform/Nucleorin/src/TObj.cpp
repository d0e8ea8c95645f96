// The out-of-line destructor of TObj, so its type information lives in the kernel.
#include <Nucleorin/TObj.h>

TObj::~TObj() = default;
