// The archive interfaces: every record reads itself from a TReader and writes itself to a
// TWriter, in either storage form. A record is opened with its end marker (a word beginning
// with '@') and holds named fields: strings, ints, doubles, dates, and groups holding one
// nested record.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace Kastrel {

// The characters escaped in names of outside objects (profiles, ink limits) stored in archives,
// paths and the press database: $ % space . / \ * [ ] @ ? : | # < > " ;
extern const char kIllegalCharacters[];
// Escaping with kIllegalCharacters and its inverse.
std::string EncodeIllegalCharacters(const std::string& text);
std::string DecodeIllegalCharacters(const std::string& text);

// The size of the buffer that ReadName fills: names have at most kMaxNameLength characters.
constexpr std::size_t kNameBufferSize = 256;
constexpr std::size_t kMaxNameLength = kNameBufferSize - 1;

class TReaderWriter {
public:
    virtual ~TReaderWriter() = default;
    virtual int OpenBracket(const char* marker) = 0;
    virtual int CloseBracket() = 0;
    // With 0: whether the error flag is set. Otherwise sets the flag to value and gives false.
    bool Error(int value);

protected:
    int m_error = 0;
};

class TReader {
public:
    virtual ~TReader() = default;
    // The archive can no longer be read.
    virtual bool IsBad() = 0;
    // Non-zero when a record was opened; 0 when none follows (nothing is consumed).
    virtual int OpenBracket(const char* marker) = 0;
    // Non-zero when the open record was closed (no field left); 0 when a field follows.
    virtual int CloseBracket() = 0;
    // The next field's name into buffer (kNameBufferSize bytes); 0, or -1.
    virtual int ReadName(char* buffer) = 0;
    // The value of the field whose name was just read; decode undoes the escaping. 0, or -1.
    virtual int ReadString(std::string& value, bool decode) = 0;
    // The nine fields of a date: seconds, minutes, hours, day of month, month (0 to 11), years
    // since 1900, day of week, day of year, daylight-saving flag. 0, or -1.
    virtual int ReadDate(std::tm* date) = 0;
    // 0, non-zero on failure (also for NaN and infinity).
    virtual int ReadDouble(double* value) = 0;
    virtual int ReadInt(int* value) = 0;
    // Passes over the current field, a group whole. 0, or -1.
    virtual int SkipField() = 0;
    virtual bool IsStream() { return false; }
    virtual bool IsXML() { return false; }
};

class TWriter {
public:
    virtual ~TWriter() = default;
    // The archive can no longer be written.
    virtual bool IsBad() = 0;
    virtual int OpenBracket(const char* marker) = 0;
    virtual int CloseBracket() = 0;
    // Starts a group field; the nested record is written next, then EndGroup.
    virtual int BeginGroup(const char* name) = 0;
    virtual int EndGroup() = 0;
    // encode escapes the value; a comment (null or empty for none) is kept by the XML form only.
    virtual int WriteString(const char* name, const std::string& value, bool encode,
                            const char* comment = nullptr) = 0;
    virtual int WriteDate(const char* name, const std::tm* date) = 0;
    virtual int WriteDouble(const char* name, double value, const char* comment = nullptr) = 0;
    virtual int WriteInt(const char* name, int value, const char* comment = nullptr) = 0;
    // Copies the reader's current field unchanged (a reader of the same form, just after
    // ReadName); 0, or -1.
    virtual int CopyField(const char* name, TReader* reader) = 0;
    virtual bool IsStream() { return false; }
    virtual bool IsXML() { return false; }
    // Makes the file: a temporary file in the target's folder, every write and the close
    // checked, renamed over the target. 0 on success; -1 leaves an existing file unchanged.
    // Nothing reaches the disk before this call; a writer destroyed without it writes nothing.
    virtual int Finish() = 0;
};

// Destroys a reader (null is ignored).
void DeleteReader(TReader* reader);
// Finishes a writer that is not bad, then destroys it. 0 when its file was written; -1 when
// the writer was bad or writing failed (an existing file then stays as it was) or it is null.
int DeleteWriter(TWriter* writer);
// Destroys a writer without writing its file.
void AbandonWriter(TWriter* writer);

// A date from its nine stored fields, in the order seconds, minutes, hours, day of the month,
// month, years since 1900, weekday, day of the year, summer time flag.
void setDateFields(std::tm* date, const int (&fields)[9]);

// Starts the XML library unless it is started (the process's one start, Marbolin/XmlLibrary.h);
// 0, or 1 with the library's message on standard output. Nothing ends it.
int InitializeXmlLibrary();

} // namespace Kastrel
