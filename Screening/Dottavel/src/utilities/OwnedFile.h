// An owned file of the file layer: freed (fdbfree) when its owner goes.
#pragma once

#include <Cadrillo/Cadrillo.h>

#include <memory>

struct FdbCloser {
    void operator()(fdbtyp* fd) const { fdbfree(fd); }
};
using OwnedFile = std::unique_ptr<fdbtyp, FdbCloser>;
