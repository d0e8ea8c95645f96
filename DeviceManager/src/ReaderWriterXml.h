// The XML form of the archives: the root element "Devicemanager-Archive"; every field an
// element named after it, a value in its "value" attribute (and an optional "comment"), a
// group's nested fields as its children. Record open and close calls leave no trace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "ReaderWriter.h"

namespace Marbolin {
class SafeDOMParser;
}

namespace Kastrel {

extern const char kXmlArchiveRoot[]; // "Devicemanager-Archive"

class TReaderWriterXML : public TReaderWriter {
public:
    int OpenBracket(const char*) override { return 0; }
    int CloseBracket() override { return 0; }
};

class TReaderXML : public TReaderWriterXML, public TReader {
public:
    // Parses the whole file; the error flag is set when it cannot be read or parsed.
    explicit TReaderXML(const char* fileName);
    ~TReaderXML() override;

    bool IsBad() override { return m_error != 0; }
    int OpenBracket(const char* marker) override;
    int CloseBracket() override;
    int ReadName(char* buffer) override;
    int ReadString(std::string& value, bool decode) override;
    int ReadDate(std::tm* date) override;
    int ReadDouble(double* value) override;
    int ReadInt(int* value) override;
    int SkipField() override;
    bool IsXML() override { return true; }

    // The element of the current field, or null (for CopyField).
    xercesc::DOMElement* CurrentElement() const { return m_current; }

private:
    std::unique_ptr<Marbolin::SafeDOMParser> m_parser;
    xercesc::DOMDocument* m_document = nullptr; // owned by the parser
    int m_depth = -1;
    xercesc::DOMElement* m_current = nullptr;
    std::vector<xercesc::DOMElement*> m_parents;
};

class TWriterXML : public TReaderWriterXML, public TWriter {
public:
    // The error flag is set for a missing or empty file name, or a folder that cannot take it.
    explicit TWriterXML(const char* fileName);
    ~TWriterXML() override;

    bool IsBad() override { return m_error != 0 || m_finished; }
    int OpenBracket(const char*) override { return 0; }
    int CloseBracket() override { return 0; }
    int BeginGroup(const char* name) override;
    int EndGroup() override;
    int WriteString(const char* name, const std::string& value, bool encode, const char* comment) override;
    int WriteDate(const char* name, const std::tm* date) override;
    int WriteDouble(const char* name, double value, const char* comment) override;
    int WriteInt(const char* name, int value, const char* comment) override;
    int CopyField(const char* name, TReader* reader) override;
    bool IsXML() override { return true; }
    int Finish() override;

    // The document as Finish writes it (UTF-8, LF line ends, no XML declaration).
    std::string Text() const;

private:
    xercesc::DOMElement* append(const char* name);

    xercesc::DOMImplementation* m_implementation = nullptr;
    xercesc::DOMDocument* m_document = nullptr;
    int m_depth = 0;
    std::vector<xercesc::DOMElement*> m_parents;
    std::string m_fileName;
    bool m_finished = false;
};

} // namespace Kastrel
