// The common base of the kernel's and its callers' owned objects: a virtual destructor, so that
// any of them can be held and deleted through a TObj pointer.
#pragma once

#include <Nucleorin/Nucleorin_export.h>

class NUCLEORIN_EXPORT TObj {
public:
    TObj() = default;
    TObj(const TObj&) = default;
    TObj& operator=(const TObj&) = default;
    virtual ~TObj();
};
