// The readers and writers of the two storage forms, made by IO mode.
#include "Archives.h"

#include "ReaderWriterStream.h"
#include "ReaderWriterXml.h"

namespace Kastrel {

namespace {

template <typename T, typename Interface> Interface* made(const char* fileName)
{
    try {
        auto* object = new T(fileName);
        if (object->Error(0)) {
            delete object;
            return nullptr;
        }
        return object;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

TReader* OpenReader(const char* fileName, int ioMode)
{
    switch (ioMode) {
    case TDM::kIOText:
        return made<TReaderStream, TReader>(fileName);
    case TDM::kIOXML:
        return made<TReaderXML, TReader>(fileName);
    default:
        return nullptr;
    }
}

TWriter* OpenWriter(const char* fileName, int ioMode)
{
    switch (ioMode) {
    case TDM::kIOText:
        return made<TWriterStream, TWriter>(fileName);
    case TDM::kIOXML:
        return made<TWriterXML, TWriter>(fileName);
    default:
        return nullptr;
    }
}

} // namespace Kastrel
