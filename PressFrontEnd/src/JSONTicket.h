// A measurement JSON file: a patch-definition file, a measured-spectra file, or a file that
// reports a session error or cancellation. Read with the bounded JSON reader, written in one
// fixed tab-indented layout.
#pragma once

#include "JsonValue.h"

#include <Colvarin/Types.h>

#include <memory>
#include <stdexcept>
#include <string>

class TCgats;

namespace Quentic {

// A number of a measured file that no measurement can give (a device value outside 0 to 1000
// tenths of a percent, a negative or absurd reflectance); the text names the patch and the value.
struct MeasurementValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JSONTicket {
public:
    // With an empty path: an empty document holding "ZandorSessionError" and then
    // "ZandorSessionCancellation" for each of errorText and cancellationText that is given and
    // not empty. With a path: reads that file; sessionName receives its stem, errorText and
    // cancellationText the root's strings of those names ("" when missing). A failure is logged
    // and errorText (if given) becomes "Error loading JSON file."; the constructor never throws.
    JSONTicket(int sessionKey, const std::string& path, std::string* sessionName, std::string* errorText,
               std::string* cancellationText, bool channelFlag);

    // Writes the document in its layout, through a temporary file renamed over path. False (and
    // a log line) when the layout is incomplete, the root is not an object or the write fails;
    // an existing file then stays as it was.
    bool WriteFile(const std::string& path) const;
    // The layout of the document; throws when the root is not an object or an entry is not an
    // object whose first member is an array of numbers. complete tells whether every member the
    // layout needs was there.
    std::string Layout(bool& complete) const;

    // Appends "Measurements" with the chart's device values as patch definitions (tenths of a
    // percent). False, the document unchanged, for a chart without samples or with fewer channels
    // than its ink set's channel order needs.
    bool LoadDeviceCoordinates(const std::shared_ptr<const TCgats>& chart);
    // The patch definitions, then the simulated instrument texts and the spectra from 400 to
    // 700 nm. False when the chart has no spectra on the 36 wavelengths from 380 nm (the patch
    // definitions then stay in the document).
    bool LoadMeasurements(const std::shared_ptr<const TCgats>& chart);
    // A new chart of the document's device values and, in a measured-spectra file, its spectra on
    // the 36 wavelengths from 380 nm; null when the document holds no usable set of patches.
    // Throws std::runtime_error for entries of the wrong kind, MeasurementValueError for a value
    // out of range. The library is not used.
    std::shared_ptr<TCgats> GetCgats(const TCMSLibraryPtr& library) const;

    const JsonValue& Root() const { return m_root; }
    void SetRoot(JsonValue root) { m_root = std::move(root); }
    bool ChannelFlag() const { return m_channelFlag; }

    // Looks at the first member named name of object (which must be an object, otherwise
    // std::runtime_error): true and a copy of its value when it has the asked kind. An integer
    // is found only when it fits an int.
    static bool FindObjectMember(const JsonValue& object, const std::string& name, JsonObject& value);
    static bool FindArrayMember(const JsonValue& object, const std::string& name, JsonArray& value);
    static bool FindStringMember(const JsonValue& object, const std::string& name, std::string& value);
    static bool FindIntMember(const JsonValue& object, const std::string& name, int& value);

private:
    JsonValue m_root;
    int m_sessionKey;
    // Chooses the channel order; set by LoadDeviceCoordinates, -1 (plain order) for a file read.
    int m_inkSet = -1;
    bool m_channelFlag;
};

// text between double quotes with the escapes JSON requires: quote, backslash and the control
// characters; every other byte as it is.
std::string JsonQuoted(const std::string& text);

} // namespace Quentic
