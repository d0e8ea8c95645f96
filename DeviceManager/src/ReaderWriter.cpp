// The shared parts of the archive classes: the error flag, the character list and the
// destruction of readers and writers.
#include "ReaderWriter.h"

#include <Nucleorin/IllegalCharacters.h>

namespace Kastrel {

const char kIllegalCharacters[] = "$% ./\\*[]@?:|#<>\";";
static_assert(sizeof kIllegalCharacters == 19, "the list holds 18 characters");

std::string EncodeIllegalCharacters(const std::string& text)
{
    return Nucleorin::EncodeIllegalCharacters(text, kIllegalCharacters);
}

std::string DecodeIllegalCharacters(const std::string& text)
{
    return Nucleorin::DecodeIllegalCharacters(text);
}

bool TReaderWriter::Error(int value)
{
    if (value == 0)
        return m_error != 0;
    m_error = value;
    return false;
}

void DeleteReader(TReader* reader)
{
    delete reader;
}

int DeleteWriter(TWriter* writer)
{
    if (!writer)
        return -1;
    int status = -1;
    try {
        if (!writer->IsBad())
            status = writer->Finish();
    } catch (...) {
        status = -1;
    }
    delete writer;
    return status;
}

void AbandonWriter(TWriter* writer)
{
    delete writer;
}

void setDateFields(std::tm* date, const int (&fields)[9])
{
    date->tm_sec = fields[0];
    date->tm_min = fields[1];
    date->tm_hour = fields[2];
    date->tm_mday = fields[3];
    date->tm_mon = fields[4];
    date->tm_year = fields[5];
    date->tm_wday = fields[6];
    date->tm_yday = fields[7];
    date->tm_isdst = fields[8];
}

} // namespace Kastrel
