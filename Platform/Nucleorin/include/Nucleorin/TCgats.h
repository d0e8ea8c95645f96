// The CGATS chart class: reads and writes CGATS.17 / ISO 28178 text (keywords, data formats,
// data sets), and answers for set n its samples' device values, Lab, XYZ, spectra and layout.
//
// Conventions: set numbers count from 0; device values are percent; spectra are fractions
// (files with SPECTRAL_NORM or percent values are scaled on reading). int results are 0 on
// success. Every operation leaves an error code (0 none) and text, read with GetErrorCode and
// GetErrorMsg; a chart whose load failed has a non-zero code and is empty.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <Nucleorin/Nucleorin_export.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLayoutInfo.h>
#include <Nucleorin/TMeasGeom.h>
#include <Nucleorin/TOneMeasurement.h>

// Error codes of TCgats.
enum TCgatsError {
    kCgatsOk = 0,
    kCgatsErrorOpen = 1,     // file cannot be opened or read
    kCgatsErrorSyntax = 2,   // malformed text
    kCgatsErrorLimit = 3,    // a count or size beyond what the data or the limits allow
    kCgatsErrorArgument = 4, // bad argument (set, sample, field, null pointer, table shapes)
    kCgatsErrorMissing = 5,  // the asked data is not in the chart
    kCgatsErrorWrite = 6,    // saving failed
    kCgatsErrorExists = 7    // a new file was to be saved where a file exists
};

// A header keyword: name, value text and the additional text (a comment on the same line).
struct TCgatsTag {
    std::string name;
    std::string value;
    std::string text;
    int number = -1; // the kernel's keyword number, -1 for keywords without one
};

class NUCLEORIN_EXPORT TCgats {
public:
    using Rows = std::vector<std::vector<double>>;

    TCgats();
    // Loads a file (LF or CR LF, any locale).
    explicit TCgats(const char* path);
    // Parses length bytes of CGATS text.
    TCgats(const char* buffer, std::size_t length);
    // A deep copy of another chart (null: an empty chart).
    explicit TCgats(const TCgats* other);
    TCgats(const TCgats& other);
    TCgats& operator=(const TCgats& other);
    virtual ~TCgats();

    // A chart of one data set from tables, one row per sample:
    // - coordinates in device units where `scale` means full colorant and `offset` none
    //   (100, 0: percent); stored as percent;
    // - lab, xyz: 3 values per row, or empty; spectra: one value per wavelength, or empty;
    // - sampleNames: one per sample (written as SAMPLE_NAME), or empty;
    // - inkNames: one description per channel ("book/ink"), or empty;
    // - columns, rows, pages: layout keywords, written when above 0;
    // - customChannels: write the device values as nCLR channels even for 3 or 4 channels
    //   (otherwise 3 channels are RGB, 4 are CMYK, others nCLR).
    // Sample IDs 1..n are written. Tables of unequal length set kCgatsErrorArgument.
    TCgats(double scale, double offset, const Rows& coordinates, const Rows& lab, const Rows& xyz,
           const Rows& spectra, const std::vector<double>& waveLengths,
           const std::vector<std::string>& sampleNames, const std::vector<std::string>& inkNames, int columns,
           int rows, int pages, bool customChannels);

    // ---- Error state
    int GetErrorCode() const { return m_errorCode; }
    int GetError() const { return m_errorCode; }
    const char* GetErrorMsg() const { return m_errorText.c_str(); }

    // ---- File identity
    // The first line of the file ("CGATS.17", "CTI3", "IT8.7/2", ...).
    const char* GetFileIdentifier() const { return m_identifier.c_str(); }
    void SetFileIdentifier(const char* identifier);

    // ---- Counts and presence (set defaults to 0)
    int GetNrSets() const;
    int GetNrSamples(int set = 0) const;
    int GetNrFields(int set = 0) const;
    int GetNrProcessColors(int set = 0) const;
    int GetNrSpotColors(int set = 0) const;
    int GetNrWaveLengths(int set = 0) const;
    bool ContainsProcessColors(int set = 0) const;
    bool ContainsSpotColors(int set = 0) const;
    bool ContainsWaveLengths(int set = 0) const;
    bool ContainsLab(int set = 0) const;
    bool ContainsXyz(int set = 0) const;
    bool ContainsCustomProcessColorDescriptions() const;
    bool ContainsSpotDescriptions() const;
    bool IsCMYKDefined(int set = 0) const;      // CMYK_C, CMYK_M, CMYK_Y, CMYK_K
    bool IsRGBDefined(int set = 0) const;       // RGB_R, RGB_G, RGB_B
    bool IsCustomDefined(int set = 0) const;    // nCLR_1 .. nCLR_n
    bool IsSpotColorDefined(int set = 0) const; // SPOT_1 .. SPOT_n
    bool ContainsFieldName(int set, const char* name) const;
    // Index of a data field (exact name, then ASCII case-blind); negative when absent.
    int GetFieldNameIndex(int set, const char* name) const;
    const char* GetFieldName(int set, int field) const;

    // Ink set number (INK_SET keyword), -1 when none.
    int GetInkSetNumber() const;
    // -1 removes it.
    int SetInkSet(int inkSet);

    // ---- Per sample, into caller arrays
    // GetNrProcessColors values in percent.
    int GetCoordinates(int set, int sample, double* values) const;
    // GetNrSpotColors values in percent.
    int GetSpotCoordinates(int set, int sample, double* values) const;
    int GetLab(int set, int sample, double* lab) const;
    int GetXyz(int set, int sample, double* xyz) const;
    // GetNrWaveLengths values (fractions).
    int GetSpectrum(int set, int sample, double* values) const;
    int GetWaveLengths(int set, double* values) const;
    std::vector<double> GetWaveLengths(int set = 0) const;
    // The field of each spectral band, in the order of GetWaveLengths.
    std::vector<int> GetSpectralFields(int set = 0) const;
    // The sample's measurement: its spectrum (reflection, or emission for an emission
    // geometry) when the set has one, else its Lab, else its XYZ (relative to the white of
    // illuminant and observer); null when the set holds none of these or the sample is
    // out of range. Device values are attached (SetCoord).
    std::shared_ptr<TOneMeasurement> GetMeasurement(int set, int sample, const TIlluminant* illuminant,
                                                    const TObserver* observer,
                                                    const TMeasGeom* geometry) const;
    // The text of one field (quotes removed).
    int GetField(int set, int sample, int field, std::string& text) const;
    int GetField(int set, int sample, int field, std::string* text) const;
    // Copies into buffer (size bytes with the NUL); kCgatsErrorLimit when it does not fit.
    int GetField(int set, int sample, int field, char* buffer, std::size_t size) const;
    // SAMPLE_ID / SAMPLE_NAME text of a sample; empty when the field is absent.
    std::string GetSampleID(int set, int sample) const;
    std::string GetSampleName(int set, int sample) const;

    // ---- Channel descriptions ("book/ink" or ink names), one per channel
    int GetCustomProcessColorDescriptions(std::vector<std::string>& descriptions) const;
    int GetSpotColorDescriptions(std::vector<std::string>& descriptions) const;
    int SetCustomProcessColorDescriptions(const std::vector<std::string>& descriptions);
    int SetSpotColorDescriptions(const std::vector<std::string>& descriptions);

    // ---- Keywords
    // The value of any keyword, null when absent.
    const char* GetKeyword(const char* name) const;
    // All keyword names in file order.
    std::vector<std::string> GetKeywordNames() const;
    // Sets a keyword (declared with KEYWORD when not a standard one). 0 on success.
    int AddCustomTag(const char* name, const char* value);
    int RemoveTag(const char* name);
    const char* GetCreated() const;
    int SetCreated(const char* value);
    const char* GetOriginator() const;
    int SetOriginator(const char* value);
    const char* GetTargetType() const;
    int SetTargetType(const char* value);
    const char* GetVersion() const; // LAYOUT_VERSION
    int SetVersion(const char* value);
    const char* GetFileDescriptor() const;
    int SetFileDescriptor(const char* value);
    const char* GetGUIName() const;
    int SetGUIName(const char* value);
    const char* GetSpectrophotometer() const;
    int SetSpectrophotometerName(const char* value);
    // Name of keyword number n (null when the number is unused), and the number of a name.
    static const char* GetKeywordName(int number);
    static int GetKeywordNumber(const char* name);

    // ---- Layout
    int GetNrOfRows() const;  // keyword 31, else 32; 0 when absent
    int GetNrOfCols() const;  // keyword 33; 0 when absent
    int GetNrOfPages() const; // 0 when absent
    int GetRowLength() const; // LGOROWLENGTH, else the columns
    double GetPatchWidth() const;
    double GetPatchHeight() const;
    double GetGapSizeX() const; // gap width
    double GetGapSizeY() const; // gap height
    bool IsZandorLayout() const;
    int GetIsMirroredX() const; // keyword 40
    // The layout keywords as a record; null when the chart has no rows.
    std::shared_ptr<TCMS::TLayoutInfo> GetLayoutInfo() const;
    int AddLayoutInfo(int rows, int columns, int pages, int layoutKind, double patchHeight, double patchWidth,
                      double gapHeight, double gapWidth, int option1, int option2, int inkSet, int mirroredX,
                      const char* text);
    int AddLayoutInfo(const TCMS::TLayoutInfo& info);
    int CopyLayoutInfoFrom(const TCgats& other);

    // ---- Changing data
    // Adds (or replaces) the Lab values of a set, one row of 3 per sample.
    int AddLab(int set, const Rows& lab);
    // Numbers the samples of a set (the SAMPLE_ID field), one whole number a sample: the places
    // of the samples in the chart they come from, when the set holds only some of them.
    int SetSampleIDs(int set, const std::vector<int>& ids);

    // ---- Writing
    // Saves through a temporary file in the same folder and a rename. 0 on success.
    int SaveAs(const char* path) const;
    // Saves as a new file: the finished temporary file takes the name only when no file of that
    // name exists at that moment, else kCgatsErrorExists (the existing file stays as it is).
    int SaveAsNew(const char* path) const;
    // The CGATS text as SaveAs writes it.
    int WriteToBuffer(std::string& text) const;
    std::string WriteToBuffer() const;

protected:
    // The keyword record by name or by number; null when absent.
    const TCgatsTag* GetTag(const char* name) const;
    const TCgatsTag* GetTag(int number) const;
    // Sets the error state (0 clears it); text null: the standard text of the code.
    void SetError(int code, const char* text = nullptr) const;

public:
    // The chart's state; opaque outside the kernel.
    struct Data;

private:
    std::unique_ptr<Data> m_data;
    std::string m_identifier;
    mutable int m_errorCode = 0;
    mutable std::string m_errorText;
};
