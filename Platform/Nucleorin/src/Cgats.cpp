// TCgats: construction (file, text, copy, tables), the error state and the accessors of
// samples, channels, keywords and descriptions.
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLabSpace.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>
#include <NumberText/NumberText.h>

#include "CgatsData.h"
#include "Tables.h"

using Nucleorin::CgatsColumns;
using Nucleorin::CgatsSet;

namespace {

const char* standardText(int code)
{
    switch (code) {
    case kCgatsOk:
        return "";
    case kCgatsErrorOpen:
        return "cannot open the file";
    case kCgatsErrorSyntax:
        return "malformed CGATS text";
    case kCgatsErrorLimit:
        return "size limit exceeded";
    case kCgatsErrorArgument:
        return "bad argument";
    case kCgatsErrorMissing:
        return "data not present";
    case kCgatsErrorWrite:
        return "cannot write the file";
    default:
        return "error";
    }
}

constexpr std::size_t kMaxFileSize = std::size_t(1) << 30;

} // namespace

std::string Nucleorin::cgatsNumberText(double v)
{
    if (v == 0.0)
        return "0";
    return NumberText::toString(v);
}

// ---- Keyword list

const TCgatsTag* TCgats::Data::find(const char* name) const
{
    if (!name)
        return nullptr;
    for (const TCgatsTag& t : keywords)
        if (t.name == name)
            return &t;
    return nullptr;
}

TCgatsTag* TCgats::Data::find(const char* name)
{
    return const_cast<TCgatsTag*>(static_cast<const Data*>(this)->find(name));
}

void TCgats::Data::set(const char* name, const std::string& value)
{
    if (TCgatsTag* t = find(name)) {
        t->value = value;
        return;
    }
    TCgatsTag t;
    t.name = name;
    t.value = value;
    t.number = TCgats::GetKeywordNumber(name);
    keywords.push_back(std::move(t));
}

bool TCgats::Data::remove(const char* name)
{
    for (auto it = keywords.begin(); it != keywords.end(); ++it)
        if (it->name == name) {
            keywords.erase(it);
            return true;
        }
    return false;
}

// ---- Construction

TCgats::TCgats() : m_data(std::make_unique<Data>())
{
}

TCgats::TCgats(const char* path) : m_data(std::make_unique<Data>())
{
    if (!path || !*path) {
        SetError(kCgatsErrorArgument, "no file name");
        return;
    }
    // Without waiting and only a regular file: a named pipe of that name would block the caller.
    Fylgrin::RegularFileStream in(path);
    if (!in) {
        const bool missing = Fylgrin::existingPath(path).empty();
        SetError(kCgatsErrorOpen, (missing ? std::string("cannot open ") + path : in.error()).c_str());
        return;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileSize) {
        SetError(size < 0 ? kCgatsErrorOpen : kCgatsErrorLimit, (std::string("cannot read ") + path).c_str());
        return;
    }
    in.seekg(0, std::ios::beg);
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    Nucleorin::adviseHugePages(text.data(), text.capacity());
    text.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(text.data(), size)) {
        SetError(kCgatsErrorOpen, (std::string("cannot read ") + path).c_str());
        return;
    }
    int code = 0;
    std::string error;
    if (!Nucleorin::readCgats(std::move(text), *m_data, m_identifier, code, error))
        SetError(code, (std::string(path) + ": " + error).c_str());
}

TCgats::TCgats(const char* buffer, std::size_t length) : m_data(std::make_unique<Data>())
{
    if (length > kMaxFileSize) {
        SetError(kCgatsErrorLimit, "text too long");
        return;
    }
    int code = 0;
    std::string error;
    if (!Nucleorin::readCgats(buffer, length, *m_data, m_identifier, code, error))
        SetError(code, error.c_str());
}

TCgats::TCgats(const TCgats* other) : m_data(std::make_unique<Data>())
{
    if (other)
        *this = *other;
}

TCgats::TCgats(const TCgats& other)
    : m_data(std::make_unique<Data>(*other.m_data)), m_identifier(other.m_identifier),
      m_errorCode(other.m_errorCode), m_errorText(other.m_errorText)
{
}

TCgats& TCgats::operator=(const TCgats& other)
{
    if (this != &other) {
        *m_data = *other.m_data;
        m_identifier = other.m_identifier;
        m_errorCode = other.m_errorCode;
        m_errorText = other.m_errorText;
    }
    return *this;
}

TCgats::~TCgats() = default;

TCgats::TCgats(double scale, double offset, const Rows& coordinates, const Rows& lab, const Rows& xyz,
               const Rows& spectra, const std::vector<double>& waveLengths,
               const std::vector<std::string>& sampleNames, const std::vector<std::string>& inkNames,
               int columns, int rows, int pages, bool customChannels)
    : m_data(std::make_unique<Data>())
{
    const std::size_t n = !coordinates.empty() ? coordinates.size()
                          : !lab.empty()       ? lab.size()
                          : !xyz.empty()       ? xyz.size()
                                               : spectra.size();
    auto fail = [this](const std::string& what) {
        SetError(kCgatsErrorArgument, what.c_str());
        m_data = std::make_unique<Data>();
    };
    if (n == 0) {
        fail("no samples");
        return;
    }
    if (!std::isfinite(scale) || !std::isfinite(offset) || scale == offset) {
        fail("device scale and offset must differ");
        return;
    }
    const std::size_t channels = coordinates.empty() ? 0 : coordinates[0].size();
    if (!coordinates.empty() && (coordinates.size() != n || channels == 0)) {
        fail("coordinate table does not match the samples");
        return;
    }
    for (const auto& r : coordinates)
        if (r.size() != channels) {
            fail("coordinate rows of unequal length");
            return;
        }
    if ((!lab.empty() && lab.size() != n) || (!xyz.empty() && xyz.size() != n) ||
        (!spectra.empty() && spectra.size() != n)) {
        fail("tables of unequal length");
        return;
    }
    for (const auto& r : lab)
        if (r.size() != 3) {
            fail("Lab rows need 3 values");
            return;
        }
    for (const auto& r : xyz)
        if (r.size() != 3) {
            fail("XYZ rows need 3 values");
            return;
        }
    if (!spectra.empty()) {
        if (waveLengths.empty()) {
            fail("spectra without wavelengths");
            return;
        }
        for (std::size_t i = 1; i < waveLengths.size(); ++i)
            if (!(waveLengths[i] > waveLengths[i - 1])) {
                fail("wavelengths must increase");
                return;
            }
        for (const auto& r : spectra)
            if (r.size() != waveLengths.size()) {
                fail("spectral rows do not match the wavelengths");
                return;
            }
    }
    if (!sampleNames.empty() && sampleNames.size() != n) {
        fail("sample names do not match the samples");
        return;
    }
    if (!inkNames.empty() && inkNames.size() != channels) {
        fail("ink names do not match the channels");
        return;
    }

    CgatsSet set;
    set.fields.push_back("SAMPLE_ID");
    if (!sampleNames.empty())
        set.fields.push_back("SAMPLE_NAME");
    if (channels) {
        if (!customChannels && channels == 4) {
            for (const char* f : {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})
                set.fields.push_back(f);
        } else if (!customChannels && channels == 3) {
            for (const char* f : {"RGB_R", "RGB_G", "RGB_B"})
                set.fields.push_back(f);
        } else if (channels <= 15) {
            for (std::size_t c = 1; c <= channels; ++c)
                set.fields.push_back(std::to_string(channels) + "CLR_" + std::to_string(c));
        } else {
            {
                fail("more than 15 device channels");
                return;
            }
        }
    }
    if (!lab.empty())
        for (const char* f : {"LAB_L", "LAB_A", "LAB_B"})
            set.fields.push_back(f);
    if (!xyz.empty())
        for (const char* f : {"XYZ_X", "XYZ_Y", "XYZ_Z"})
            set.fields.push_back(f);
    if (!spectra.empty())
        for (double w : waveLengths)
            set.fields.push_back("nm" + Nucleorin::cgatsNumberText(w));
    set.values.reserve(set.fields.size() * n, set.fields.size() * n * 8);
    const double range = scale - offset;
    // Percent are taken as given: scaling by 100 / 100 would change the last digit of some.
    const bool percent = scale == 100.0 && offset == 0.0;
    // A written number that is no finite one ("nan", "-nan", "inf", "-inf": the only number texts
    // with an 'n') refuses the table; sample names are texts and take no part.
    bool finite = true;
    auto number = [&finite](std::string text) {
        finite = finite && text.find('n') == std::string::npos;
        return text;
    };
    for (std::size_t i = 0; i < n; ++i) {
        set.values.push_back(std::to_string(i + 1));
        if (!sampleNames.empty()) {
            // A name is a text, also one that looks like a number.
            set.values.push_back(sampleNames[i]);
            set.markQuoted(set.values.size() - 1);
        }
        if (channels)
            for (double v : coordinates[i])
                set.values.push_back(number(percent ? Nucleorin::cgatsNumberText(v)
                                                    : Nucleorin::cgatsScaledPercentText(v, offset, range)));
        if (!lab.empty())
            for (double v : lab[i])
                set.values.push_back(number(Nucleorin::cgatsNumberText(v)));
        if (!xyz.empty())
            for (double v : xyz[i])
                set.values.push_back(number(Nucleorin::cgatsNumberText(v)));
        if (!spectra.empty())
            for (double v : spectra[i])
                set.values.push_back(number(Nucleorin::cgatsNumberText(v)));
    }
    if (!finite) {
        fail("values must be finite");
        return;
    }
    m_identifier = "CGATS.17";
    if (!spectra.empty())
        m_data->set("SPECTRAL_NORM", "1");
    m_data->sets.push_back(std::move(set));
    const TCgatsTag* norm = m_data->find("SPECTRAL_NORM");
    Nucleorin::classifyColumns(m_data->sets[0], norm ? norm->value.c_str() : nullptr);
    if (!inkNames.empty())
        SetCustomProcessColorDescriptions(inkNames);
    if (columns > 0)
        m_data->set("NUMBER_OF_COLUMNS", std::to_string(columns));
    if (rows > 0)
        m_data->set("NUMBER_OF_ROWS", std::to_string(rows));
    if (pages > 0)
        m_data->set("NUMBER_OF_PAGES", std::to_string(pages));
    SetError(0);
}

// ---- Error state

void TCgats::SetError(int code, const char* text) const
{
    m_errorCode = code;
    m_errorText = text ? text : standardText(code);
}

void TCgats::SetFileIdentifier(const char* identifier)
{
    m_identifier = identifier ? identifier : "";
}

// ---- Counts and presence

namespace {

const CgatsSet* setOf(const TCgats::Data& d, int set)
{
    if (set < 0 || static_cast<std::size_t>(set) >= d.sets.size())
        return nullptr;
    return &d.sets[static_cast<std::size_t>(set)];
}

// Reads the numbers of the given columns of one sample, scaled by 1/divisor.
int readColumns(const CgatsSet* s, int sample, const int* columns, std::size_t count, double divisor, double* out)
{
    if (!s || !out || sample < 0 || sample >= s->nrSamples() || count == 0)
        return kCgatsErrorArgument;
    for (std::size_t i = 0; i < count; ++i) {
        double v;
        if (!Nucleorin::parseNumber(s->value(sample, columns[i]), v))
            return kCgatsErrorSyntax;
        out[i] = v / divisor;
    }
    return 0;
}

int readColumns(const CgatsSet* s, int sample, const std::vector<int>& columns, double divisor, double* out)
{
    return readColumns(s, sample, columns.data(), columns.size(), divisor, out);
}

} // namespace

int TCgats::GetNrSets() const
{
    return static_cast<int>(m_data->sets.size());
}

int TCgats::GetNrSamples(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? s->nrSamples() : 0;
}

int TCgats::GetNrFields(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? static_cast<int>(s->fields.size()) : 0;
}

int TCgats::GetNrProcessColors(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? static_cast<int>(s->columns.process.size()) : 0;
}

int TCgats::GetNrSpotColors(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? static_cast<int>(s->columns.spot.size()) : 0;
}

int TCgats::GetNrWaveLengths(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? static_cast<int>(s->columns.spectral.size()) : 0;
}

bool TCgats::ContainsProcessColors(int set) const
{
    return GetNrProcessColors(set) > 0;
}

bool TCgats::ContainsSpotColors(int set) const
{
    return GetNrSpotColors(set) > 0;
}

bool TCgats::ContainsWaveLengths(int set) const
{
    return GetNrWaveLengths(set) > 0;
}

bool TCgats::ContainsLab(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s && s->columns.lab[0] >= 0;
}

bool TCgats::ContainsXyz(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s && s->columns.xyz[0] >= 0;
}

bool TCgats::ContainsCustomProcessColorDescriptions() const
{
    std::vector<std::string> d;
    return GetCustomProcessColorDescriptions(d) == 0;
}

bool TCgats::ContainsSpotDescriptions() const
{
    std::vector<std::string> d;
    return GetSpotColorDescriptions(d) == 0;
}

bool TCgats::IsCMYKDefined(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s && s->columns.processKind == CgatsColumns::Cmyk;
}

bool TCgats::IsRGBDefined(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s && s->columns.processKind == CgatsColumns::Rgb;
}

bool TCgats::IsCustomDefined(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s && s->columns.processKind == CgatsColumns::Custom;
}

bool TCgats::IsSpotColorDefined(int set) const
{
    return ContainsSpotColors(set);
}

bool TCgats::ContainsFieldName(int set, const char* name) const
{
    return GetFieldNameIndex(set, name) >= 0;
}

int TCgats::GetFieldNameIndex(int set, const char* name) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || !name)
        return -1;
    for (std::size_t i = 0; i < s->fields.size(); ++i)
        if (s->fields[i] == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < s->fields.size(); ++i)
        if (Nucleorin::equalsNoCase(s->fields[i].c_str(), name))
            return static_cast<int>(i);
    return -2;
}

const char* TCgats::GetFieldName(int set, int field) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || field < 0 || static_cast<std::size_t>(field) >= s->fields.size())
        return nullptr;
    return s->fields[static_cast<std::size_t>(field)].c_str();
}

// ---- Ink set

int TCgats::GetInkSetNumber() const
{
    const TCgatsTag* t = m_data->find("INK_SET");
    long v;
    if (!t || !NumberText::parseInt(t->value, v) || v < -1 || v > 1000000)
        return -1;
    return static_cast<int>(v);
}

int TCgats::SetInkSet(int inkSet)
{
    if (inkSet < 0)
        m_data->remove("INK_SET");
    else
        m_data->set("INK_SET", std::to_string(inkSet));
    SetError(0);
    return 0;
}

// ---- Per sample

int TCgats::GetCoordinates(int set, int sample, double* values) const
{
    const CgatsSet* s = setOf(*m_data, set);
    const int r = s ? readColumns(s, sample, s->columns.process, 1.0, values) : kCgatsErrorArgument;
    SetError(r);
    return r;
}

int TCgats::GetSpotCoordinates(int set, int sample, double* values) const
{
    const CgatsSet* s = setOf(*m_data, set);
    const int r = s ? readColumns(s, sample, s->columns.spot, 1.0, values) : kCgatsErrorArgument;
    SetError(r);
    return r;
}

int TCgats::GetLab(int set, int sample, double* lab) const
{
    const CgatsSet* s = setOf(*m_data, set);
    const int r = s && s->columns.lab[0] >= 0
                      ? readColumns(s, sample, s->columns.lab, 3, 1.0, lab)
                      : kCgatsErrorMissing;
    SetError(r);
    return r;
}

int TCgats::GetXyz(int set, int sample, double* xyz) const
{
    const CgatsSet* s = setOf(*m_data, set);
    const int r = s && s->columns.xyz[0] >= 0
                      ? readColumns(s, sample, s->columns.xyz, 3, 1.0, xyz)
                      : kCgatsErrorMissing;
    SetError(r);
    return r;
}

int TCgats::GetSpectrum(int set, int sample, double* values) const
{
    const CgatsSet* s = setOf(*m_data, set);
    const int r = s && !s->columns.spectral.empty()
                      ? readColumns(s, sample, s->columns.spectral, s->columns.spectralScale, values)
                      : kCgatsErrorMissing;
    SetError(r);
    return r;
}

int TCgats::GetWaveLengths(int set, double* values) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || !values || s->columns.waveLengths.empty()) {
        SetError(kCgatsErrorMissing);
        return kCgatsErrorMissing;
    }
    std::copy(s->columns.waveLengths.begin(), s->columns.waveLengths.end(), values);
    SetError(0);
    return 0;
}

std::vector<double> TCgats::GetWaveLengths(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? s->columns.waveLengths : std::vector<double>();
}

std::vector<int> TCgats::GetSpectralFields(int set) const
{
    const CgatsSet* s = setOf(*m_data, set);
    return s ? s->columns.spectral : std::vector<int>();
}

std::shared_ptr<TOneMeasurement> TCgats::GetMeasurement(int set, int sample, const TIlluminant* illuminant,
                                                        const TObserver* observer,
                                                        const TMeasGeom* geometry) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || sample < 0 || sample >= s->nrSamples()) {
        SetError(kCgatsErrorArgument);
        return nullptr;
    }
    std::shared_ptr<TOneMeasurement> m;
    const CgatsColumns& c = s->columns;
    if (!c.spectral.empty()) {
        std::vector<double> v(c.spectral.size());
        if (GetSpectrum(set, sample, v.data()) != 0)
            return nullptr;
        const TSpectrum spectrum(c.waveLengths, v);
        if (geometry && geometry->IsEmission())
            m = std::make_shared<TEmissionSpectrum>(spectrum, geometry);
        else
            m = std::make_shared<TReflectionSpectrum>(spectrum, geometry);
    } else if (c.lab[0] >= 0) {
        double lab[3];
        if (GetLab(set, sample, lab) != 0)
            return nullptr;
        m = std::make_shared<TLABMeasurement>(lab[0], lab[1], lab[2], nullptr, geometry, illuminant,
                                              observer);
    } else if (c.xyz[0] >= 0) {
        double xyz[3], white[3], lab[3];
        if (GetXyz(set, sample, xyz) != 0)
            return nullptr;
        TIlluminantAndObserver(illuminant, observer, kNucleorinGridCount).GetXYZWhite(white);
        const TLabSpace space(white);
        space.XYZToLab(xyz, lab);
        m = std::make_shared<TLABMeasurement>(lab[0], lab[1], lab[2], white, geometry, illuminant, observer);
    } else {
        SetError(kCgatsErrorMissing, "the set holds no colour data");
        return nullptr;
    }
    if (m->GetStatus() != 0) {
        SetError(kCgatsErrorSyntax, "unusable colour data");
        return nullptr;
    }
    const std::vector<int>& device = !c.process.empty() ? c.process : c.spot;
    if (!device.empty()) {
        std::vector<double> coord(device.size());
        if (readColumns(s, sample, device, 1.0, coord.data()) == 0)
            m->SetCoord(coord);
    }
    SetError(0);
    return m;
}

int TCgats::GetField(int set, int sample, int field, std::string& text) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || sample < 0 || sample >= s->nrSamples() || field < 0 ||
        static_cast<std::size_t>(field) >= s->fields.size()) {
        SetError(kCgatsErrorArgument);
        return kCgatsErrorArgument;
    }
    text.assign(s->value(sample, field));
    SetError(0);
    return 0;
}

int TCgats::GetField(int set, int sample, int field, std::string* text) const
{
    if (!text) {
        SetError(kCgatsErrorArgument);
        return kCgatsErrorArgument;
    }
    return GetField(set, sample, field, *text);
}

int TCgats::GetField(int set, int sample, int field, char* buffer, std::size_t size) const
{
    std::string text;
    if (!buffer || size == 0) {
        SetError(kCgatsErrorArgument);
        return kCgatsErrorArgument;
    }
    if (const int r = GetField(set, sample, field, text))
        return r;
    if (text.size() >= size) {
        buffer[0] = '\0';
        SetError(kCgatsErrorLimit, "field text longer than the buffer");
        return kCgatsErrorLimit;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

std::string TCgats::GetSampleID(int set, int sample) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || s->columns.sampleId < 0 || sample < 0 || sample >= s->nrSamples())
        return std::string();
    return std::string(s->value(sample, s->columns.sampleId));
}

std::string TCgats::GetSampleName(int set, int sample) const
{
    const CgatsSet* s = setOf(*m_data, set);
    if (!s || s->columns.sampleName < 0 || sample < 0 || sample >= s->nrSamples())
        return std::string();
    return std::string(s->value(sample, s->columns.sampleName));
}

// ---- Channel descriptions: keywords PROCESS_COLOR_DESCRIPTION_i and SPOT_COLOR_DESCRIPTION_i

namespace {

int descriptions(const TCgats::Data& d, const char* prefix, int count, std::vector<std::string>& out)
{
    out.clear();
    if (count <= 0)
        return kCgatsErrorMissing;
    for (int i = 1; i <= count; ++i) {
        const TCgatsTag* t = d.find((std::string(prefix) + std::to_string(i)).c_str());
        if (!t) {
            out.clear();
            return kCgatsErrorMissing;
        }
        out.push_back(t->value);
    }
    return 0;
}

} // namespace

int TCgats::GetCustomProcessColorDescriptions(std::vector<std::string>& list) const
{
    return descriptions(*m_data, "PROCESS_COLOR_DESCRIPTION_", GetNrProcessColors(0), list);
}

int TCgats::GetSpotColorDescriptions(std::vector<std::string>& list) const
{
    return descriptions(*m_data, "SPOT_COLOR_DESCRIPTION_", GetNrSpotColors(0), list);
}

int TCgats::SetCustomProcessColorDescriptions(const std::vector<std::string>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const int r =
                AddCustomTag(("PROCESS_COLOR_DESCRIPTION_" + std::to_string(i + 1)).c_str(), list[i].c_str()))
            return r;
    return 0;
}

int TCgats::SetSpotColorDescriptions(const std::vector<std::string>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const int r =
                AddCustomTag(("SPOT_COLOR_DESCRIPTION_" + std::to_string(i + 1)).c_str(), list[i].c_str()))
            return r;
    return 0;
}

// ---- Keywords

const TCgatsTag* TCgats::GetTag(const char* name) const
{
    return m_data->find(name);
}

const TCgatsTag* TCgats::GetTag(int number) const
{
    const char* name = GetKeywordName(number);
    return name ? m_data->find(name) : nullptr;
}

const char* TCgats::GetKeyword(const char* name) const
{
    const TCgatsTag* t = m_data->find(name);
    return t ? t->value.c_str() : nullptr;
}

std::vector<std::string> TCgats::GetKeywordNames() const
{
    std::vector<std::string> names;
    for (const TCgatsTag& t : m_data->keywords)
        names.push_back(t.name);
    return names;
}

int TCgats::AddCustomTag(const char* name, const char* value)
{
    if (!name || !*name || !value) {
        SetError(kCgatsErrorArgument, "keyword name and value needed");
        return kCgatsErrorArgument;
    }
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '/')) {
            SetError(kCgatsErrorArgument, "keyword names are words of letters, digits and '_'");
            return kCgatsErrorArgument;
        }
    }
    const std::string n(name);
    if (n == "NUMBER_OF_FIELDS" || n == "NUMBER_OF_SETS" || n == "KEYWORD" || n.rfind("BEGIN_", 0) == 0 ||
        n.rfind("END_", 0) == 0) {
        SetError(kCgatsErrorArgument, "structural keywords are written by the chart itself");
        return kCgatsErrorArgument;
    }
    m_data->set(name, value);
    if (n == "SPECTRAL_NORM")
        for (CgatsSet& s : m_data->sets)
            Nucleorin::classifyColumns(s, value);
    SetError(0);
    return 0;
}

int TCgats::RemoveTag(const char* name)
{
    const bool removed = name && m_data->remove(name);
    SetError(removed ? 0 : kCgatsErrorMissing);
    return removed ? 0 : kCgatsErrorMissing;
}

const char* TCgats::GetCreated() const
{
    return GetKeyword("CREATED");
}
int TCgats::SetCreated(const char* v)
{
    return AddCustomTag("CREATED", v);
}
const char* TCgats::GetOriginator() const
{
    return GetKeyword("ORIGINATOR");
}
int TCgats::SetOriginator(const char* v)
{
    return AddCustomTag("ORIGINATOR", v);
}
const char* TCgats::GetTargetType() const
{
    return GetKeyword("TARGET_TYPE");
}
int TCgats::SetTargetType(const char* v)
{
    return AddCustomTag("TARGET_TYPE", v);
}
const char* TCgats::GetVersion() const
{
    return GetKeyword("LAYOUT_VERSION");
}
int TCgats::SetVersion(const char* v)
{
    return AddCustomTag("LAYOUT_VERSION", v);
}
const char* TCgats::GetGUIName() const
{
    return GetKeyword("GUI_NAME");
}
int TCgats::SetGUIName(const char* v)
{
    return AddCustomTag("GUI_NAME", v);
}
const char* TCgats::GetSpectrophotometer() const
{
    return GetKeyword("SPECTROPHOTOMETER");
}
int TCgats::SetSpectrophotometerName(const char* v)
{
    return AddCustomTag("SPECTROPHOTOMETER", v);
}

const char* TCgats::GetFileDescriptor() const
{
    const char* v = GetKeyword("FILE_DESCRIPTOR");
    return v ? v : GetKeyword("DESCRIPTOR");
}

int TCgats::SetFileDescriptor(const char* v)
{
    return AddCustomTag("FILE_DESCRIPTOR", v);
}

// ---- Changing data

int TCgats::AddLab(int set, const Rows& lab)
{
    if (set < 0 || static_cast<std::size_t>(set) >= m_data->sets.size()) {
        SetError(kCgatsErrorArgument, "no such set");
        return kCgatsErrorArgument;
    }
    CgatsSet& s = m_data->sets[static_cast<std::size_t>(set)];
    const int n = s.nrSamples();
    if (static_cast<int>(lab.size()) != n) {
        SetError(kCgatsErrorArgument, "one Lab row per sample needed");
        return kCgatsErrorArgument;
    }
    for (const auto& r : lab)
        if (r.size() != 3 || !std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2])) {
            SetError(kCgatsErrorArgument, "Lab rows need 3 finite values");
            return kCgatsErrorArgument;
        }
    int cols[3] = {s.columns.lab[0], s.columns.lab[1], s.columns.lab[2]};
    const std::size_t oldFields = s.fields.size();
    if (cols[0] < 0) {
        // New columns at the end of each row.
        for (const char* f : {"LAB_L", "LAB_A", "LAB_B"})
            s.fields.push_back(f);
        cols[0] = static_cast<int>(oldFields), cols[1] = cols[0] + 1, cols[2] = cols[0] + 2;
    }
    const std::size_t fields = s.fields.size();
    Nucleorin::CgatsValues values;
    values.reserve(fields * static_cast<std::size_t>(n), fields * static_cast<std::size_t>(n) * 8);
    for (int i = 0; i < n; ++i) {
        const std::size_t row = static_cast<std::size_t>(i) * oldFields;
        for (std::size_t f = 0; f < fields; ++f) {
            const int k = f == static_cast<std::size_t>(cols[0])   ? 0
                          : f == static_cast<std::size_t>(cols[1]) ? 1
                          : f == static_cast<std::size_t>(cols[2]) ? 2
                                                                   : -1;
            if (k >= 0)
                values.push_back(Nucleorin::cgatsNumberText(
                    lab[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]));
            else
                values.push_back(s.values[row + f]);
        }
    }
    // The texts keep their quoting in their new places; the Lab numbers are numbers.
    std::vector<bool> quoted;
    if (!s.quoted.empty()) {
        quoted.assign(values.size(), false);
        for (int i = 0; i < n; ++i)
            for (std::size_t f = 0; f < oldFields; ++f)
                if (f != static_cast<std::size_t>(cols[0]) && f != static_cast<std::size_t>(cols[1]) &&
                    f != static_cast<std::size_t>(cols[2]))
                    quoted[static_cast<std::size_t>(i) * fields + f] =
                        s.isQuoted(static_cast<std::size_t>(i) * oldFields + f);
    }
    s.values = std::move(values);
    s.quoted = std::move(quoted);
    const TCgatsTag* norm = m_data->find("SPECTRAL_NORM");
    Nucleorin::classifyColumns(s, norm ? norm->value.c_str() : nullptr);
    SetError(0);
    return 0;
}
