// Opening archives in the storage form of an IO mode.
#pragma once

#include <Kastrel/IOMode.h>

#include "ReaderWriter.h"

namespace Kastrel {

// A reader of the file in the form of ioMode (TDM::IOMode), or null when the file cannot be
// read in that form or the mode is unknown. Released with DeleteReader.
TReader* OpenReader(const char* fileName, int ioMode);
// A writer of the file, or null; its file is made by DeleteWriter.
TWriter* OpenWriter(const char* fileName, int ioMode);

} // namespace Kastrel
