// The bracketed text form of the archives, on the colour kernel's token streams. A record is
// the kernel's open mark, then per field its name, a space, the value token (or the nested
// record), a space, the record's end marker and a space, then the close mark.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <Nucleorin/fdstream.h>

#include "ReaderWriter.h"

namespace Kastrel {

class TReaderWriterStream : public TReaderWriter {
public:
    // Pushes a copy of the marker; -1 with the error flag set or without a marker.
    int OpenBracket(const char* marker) override;
    // Pops the innermost marker; -1 with the error flag set or when no record is open.
    int CloseBracket() override;
    // The innermost marker, or null when no record is open.
    const char* CurrentMarker() const;
    int Depth() const { return m_depth; }

protected:
    int m_depth = -1;
    std::vector<std::string> m_markers;
};

class TReaderStream : public TReaderWriterStream, public TReader {
public:
    explicit TReaderStream(const char* fileName);

    bool IsBad() override;
    int OpenBracket(const char* marker) override;
    int CloseBracket() override;
    int ReadName(char* buffer) override;
    int ReadString(std::string& value, bool decode) override;
    int ReadDate(std::tm* date) override;
    int ReadDouble(double* value) override;
    int ReadInt(int* value) override;
    int SkipField() override;
    bool IsStream() override { return true; }

    // The raw text of the current field, from the space after its name to its end marker
    // inclusive (for CopyField). 0, or -1.
    int ReadRaw(std::string& text);

private:
    bool usable() const;
    int skipToMarker();

    std::unique_ptr<fdifstream> m_stream;
};

class TWriterStream : public TReaderWriterStream, public TWriter {
public:
    // The file is made by Finish; the error flag is set when its folder cannot take it.
    explicit TWriterStream(const char* fileName);

    bool IsBad() override;
    int OpenBracket(const char* marker) override;
    int CloseBracket() override;
    int BeginGroup(const char* name) override;
    int EndGroup() override;
    int WriteString(const char* name, const std::string& value, bool encode, const char* comment) override;
    int WriteDate(const char* name, const std::tm* date) override;
    int WriteDouble(const char* name, double value, const char* comment) override;
    int WriteInt(const char* name, int value, const char* comment) override;
    int CopyField(const char* name, TReader* reader) override;
    bool IsStream() override { return true; }
    int Finish() override;

private:
    bool usable() const;
    // " M " after a value; -1 when no record is open.
    int endField();

    std::string m_fileName;
    std::ostringstream m_text;
    bool m_finished = false;
};

} // namespace Kastrel
