// Starting and ending the XML library (Xerces-C); each start is paired with one end.
#pragma once

namespace Sarnith {

// Initialises the XML library; 0, or 1 after logging why it failed (the caller goes on).
int InitializeXML();
// Ends one initialisation that InitializeXML started successfully.
void TerminateXML();

// The XML library for the life of a scope: started on construction, ended on destruction when
// the start succeeded (ok).
struct XmlSession {
    bool ok = InitializeXML() == 0;
    XmlSession() = default;
    XmlSession(const XmlSession&) = delete;
    XmlSession& operator=(const XmlSession&) = delete;
    ~XmlSession()
    {
        if (ok)
            TerminateXML();
    }
};

} // namespace Sarnith
