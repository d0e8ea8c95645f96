// The CGATS file object: construction and the identifier and name lists, samples and tint
// values, rows and columns, the file descriptor and header listing, information tags.
#include <Brimtal/CVCALC_TCGats.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <Nucleorin/TOneMeasurement.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>

#include "TCGatsHelpers.h"

namespace CorvaneCalculator {

namespace {

const char* const kPrintingCondition = "PRINTINGCONDITION";
const char* const kScreenRuling = "SCREEN_RULING";
const char* const kOutputResolution = "OUTPUT_RESOLUTION";

bool isNumericText(const std::string& text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The column of the first of two field names present in set 0, read whole, stopping at the
// first sample whose read fails. allNumeric: every sample read and every value of digits.
std::vector<std::string> readColumn(const TCgats& chart, const char* first, const char* second, bool& found,
                                    bool& allNumeric)
{
    std::vector<std::string> values;
    allNumeric = false;
    int field = chart.GetFieldNameIndex(0, first);
    if (field < 0)
        field = chart.GetFieldNameIndex(0, second);
    found = field >= 0;
    if (!found)
        return values;
    const int n = chart.GetNrSamples(0);
    int numeric = 0;
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (chart.GetField(0, i, field, text) != 0)
            break;
        if (isNumericText(text))
            ++numeric;
        values.push_back(text);
    }
    allNumeric = numeric == n;
    return values;
}

std::unordered_map<std::string, int> indexOf(const std::vector<std::string>& list)
{
    std::unordered_map<std::string, int> index;
    index.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        index.emplace(list[i], static_cast<int>(i));
    return index;
}

// "value (text)" when the additional text is longer than one character, else the value.
std::string formattedTag(const TCgatsTag& tag)
{
    if (tag.text.size() > 1)
        return tag.value + " (" + tag.text + ")";
    return tag.value;
}

// The standard conversion: leading white space and a sign, digits, trailing text ignored; a
// value without digits or outside the int range is refused.
bool parseInteger(const char* text, int& value)
{
    if (!text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

// ---- Helpers shared by the source files of the class

long long brimtalLeadingInteger(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX)
            v = INT_MAX; // keeps the value a count of patches, however long the digits run
    }
    return negative ? -v : v;
}

int CVCALC_TCGats::keywordInteger(int number, int fallback) const
{
    const TCgatsTag* tag = GetTag(number);
    if (!tag)
        return fallback;
    return static_cast<int>(brimtalLeadingInteger(tag->value.c_str()));
}

// ---- Construction

CVCALC_TCGats::CVCALC_TCGats(const char* path, CErrorHandler* errorHandler)
    : TCgats(path), mErrorHandler(errorHandler), mCgatsFileName(path ? path : "")
{
    if (GetErrorCode() != 0)
        SetErrorCode(GetErrorCode());
    buildSampleLists();
}

CVCALC_TCGats::CVCALC_TCGats(const TCgats* source, const char* fileName, CErrorHandler* errorHandler)
    : TCgats(source), mErrorHandler(errorHandler), mCgatsFileName(fileName ? fileName : "")
{
    if (GetErrorCode() != 0)
        SetErrorCode(GetErrorCode());
    buildSampleLists();
}

CVCALC_TCGats::CVCALC_TCGats(const CVCALC_TCGats& other) = default;

CVCALC_TCGats& CVCALC_TCGats::operator=(const CVCALC_TCGats& other)
{
    if (this != &other) {
        TCgats::operator=(other);
        mErrorHandler = other.mErrorHandler;
        mSampleIDs = other.mSampleIDs;
        mSampleNames = other.mSampleNames;
        mSamples = other.mSamples;
        mCgatsFileName = other.mCgatsFileName;
        mSampleIDIndex = other.mSampleIDIndex;
        mSampleNameIndex = other.mSampleNameIndex;
    }
    return *this;
}

CVCALC_TCGats::~CVCALC_TCGats() = default;

void CVCALC_TCGats::buildSampleLists()
{
    mSamples.clear();
    mSampleIDs.clear();
    mSampleNames.clear();
    mSampleIDIndex.clear();
    mSampleNameIndex.clear();
    if (mErrorHandler && mErrorHandler->hasError())
        return;
    bool found = false;
    bool numeric = false;
    std::vector<std::string> column = readColumn(*this, "SAMPLE_ID", "SampleID", found, numeric);
    if (found && !column.empty()) {
        if (numeric)
            mSampleIDs = std::move(column);
        else
            mSampleNames = std::move(column);
    }
    column = readColumn(*this, "SAMPLE_NAME", "SampleName", found, numeric);
    if (found && !column.empty()) {
        if (numeric) {
            if (mSampleIDs.empty())
                mSampleIDs = std::move(column);
        } else if (mSampleNames.empty()) {
            mSampleNames = std::move(column);
        }
    }
    mSampleIDIndex = indexOf(mSampleIDs);
    mSampleNameIndex = indexOf(mSampleNames);
}

CErrorHandler* CVCALC_TCGats::handler() const
{
    thread_local CErrorHandler unused;
    return mErrorHandler ? mErrorHandler : &unused;
}

bool CVCALC_TCGats::SetErrorCode(int code) const
{
    const std::string text = code == GetErrorCode() ? std::string(GetErrorMsg()) : std::string();
    SetError(code, text.empty() ? nullptr : text.c_str());
    const int error = GetErrorCode();
    if (error == 0)
        return false;
    if (mErrorHandler)
        mErrorHandler->SetFormattedEvent("CorvaneCalculator::CVCALC_TCGats::SetErrorCode", -1,
                                         CErrorHandler::eError, "CGATS Error %d: %s", error, GetErrorMsg());
    return true;
}

// ---- Samples and tint values

void CVCALC_TCGats::setSamples(const std::vector<CVCALC_CColorSample>& samples)
{
    mSamples = samples;
}

int CVCALC_TCGats::getSample(int index, CVCALC_CColorSample& sample) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < mSamples.size()) {
        sample = mSamples[static_cast<std::size_t>(index)];
        return 1;
    }
    if (index < 0 || index >= GetNrSamples(0))
        return 0;
    sample.resetSample();
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    TIlluminant* illuminant = wrapper->WRAP_TCMS_GetDefaultIlluminant();
    TObserver* observer = wrapper->WRAP_TCMS_GetDefaultObserver();
    TMeasGeom* geometry = wrapper->WRAP_TCMS_GetDefaultGeometry();
    const std::shared_ptr<TOneMeasurement> m = GetMeasurement(0, index, illuminant, observer, geometry);
    if (!m)
        return 0;
    wrapper->getMeasurementValues(CVCALC_CInk::BlackInk(), m.get(), nullptr, illuminant, observer, geometry,
                                  sample);
    return 1;
}

int CVCALC_TCGats::getNrInkChannels() const
{
    const int process = GetNrProcessColors(0);
    return process > 0 ? process : GetNrSpotColors(0);
}

int CVCALC_TCGats::readCoordinates(int index, std::vector<double>& values) const
{
    values.assign(static_cast<std::size_t>(std::max(getNrInkChannels(), 0)), 0.0);
    if (values.empty())
        return kCgatsErrorMissing;
    return ContainsProcessColors(0) ? GetCoordinates(0, index, values.data())
                                    : GetSpotCoordinates(0, index, values.data());
}

int CVCALC_TCGats::getSampleCoordinates(int index, CVCALC_CColorComposition& composition) const
{
    std::vector<double> values;
    if (readCoordinates(index, values) == 0) {
        composition.SetComposition(values);
        return 0;
    }
    if (!mErrorHandler)
        return CErrorHandler::kUnknownErrorNumber;
    return mErrorHandler->AppendEvent("CorvaneCalculator::CVCALC_TCGats::getSampleCoordinates", 0,
                                      CErrorHandler::eInfo, false,
                                      "Error reading coordinates from CGATS data");
}

int CVCALC_TCGats::getSampleCoordinates(int index, double** values) const
{
    if (!values || !*values) {
        SetError(kCgatsErrorArgument);
        return kCgatsErrorArgument;
    }
    std::vector<double> v;
    const int r = readCoordinates(index, v);
    if (r == 0)
        std::copy(v.begin(), v.end(), *values);
    return r;
}

// ---- Identifiers and names

const char* CVCALC_TCGats::getSampleID(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mSampleIDs.size())
        return nullptr;
    return mSampleIDs[static_cast<std::size_t>(index)].c_str();
}

const char* CVCALC_TCGats::getSampleNAME(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mSampleNames.size())
        return nullptr;
    return mSampleNames[static_cast<std::size_t>(index)].c_str();
}

int CVCALC_TCGats::getSampleIDIndex(const char* id) const
{
    if (!id)
        return -1;
    const auto it = mSampleIDIndex.find(id);
    return it == mSampleIDIndex.end() ? -1 : it->second;
}

int CVCALC_TCGats::getSampleNAMEIndex(const char* name) const
{
    if (!name)
        return -1;
    const auto it = mSampleNameIndex.find(name);
    return it == mSampleNameIndex.end() ? -1 : it->second;
}

// ---- Layout and header

int CVCALC_TCGats::GetRowsCols(int& rows, int& cols) const
{
    const long long a = keywordInteger(31, 0);
    const long long b = keywordInteger(32, 0);
    const long long c = keywordInteger(33, 0);
    long long r = a >= 1 ? a : (b > 0 ? b : 0);
    long long k = c > 0 ? c : 0;
    const long long n = GetNrSamples(0);
    if (r == 0) {
        if (n < 51) {
            r = 1;
            k = n;
        } else {
            k = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(n))));
            r = n / k;
        }
    } else if (k > 0) {
        // Each page of a chart holds rows times columns samples: the columns grow only when all
        // pages together cannot hold n (a three-page chart kept its pages' layout).
        // A product past the range of long long holds any n.
        const long long pages = std::max<long long>(1, GetNrOfPages());
        long long capacity = 0;
        const bool holdsAll = __builtin_mul_overflow(r, k, &capacity) ||
                              __builtin_mul_overflow(capacity, pages, &capacity) || capacity >= n;
        if (!holdsAll) {
            long long perColumn = 0; // what one column holds over all pages, at most n
            if (__builtin_mul_overflow(r, pages, &perColumn) || perColumn > n)
                perColumn = n;
            k = (n + perColumn - 1) / perColumn; // the first column count for which all pages hold n
        }
    } else {
        k = (n + r - 1) / r;
    }
    rows = static_cast<int>(std::min<long long>(r, INT_MAX));
    cols = static_cast<int>(std::min<long long>(k, INT_MAX));
    return 0;
}

const char* CVCALC_TCGats::GetFileDescriptor() const
{
    thread_local std::string buffer;
    const TCgatsTag* tag = GetTag("FILE_DESCRIPTOR");
    if (!tag)
        tag = GetTag("DESCRIPTOR");
    buffer = tag ? formattedTag(*tag) : std::string();
    return buffer.c_str();
}

int CVCALC_TCGats::GetFileInfo(std::vector<std::string>& names, std::vector<std::string>& values) const
{
    names.clear();
    values.clear();
    for (int number = 6; number <= 20; ++number) {
        const TCgatsTag* tag = GetTag(number);
        if (!tag)
            continue;
        names.push_back(tag->name);
        values.push_back(formattedTag(*tag));
    }
    return static_cast<int>(names.size());
}

// ---- Information tags and keywords

CVCALC_TCGats::TInfoTags CVCALC_TCGats::getInfoTags() const
{
    TInfoTags tags;
    auto text = [](const char* v) { return v ? std::string(v) : std::string(); };
    tags.created = text(GetCreated());
    tags.originator = text(GetOriginator());
    tags.fileDescriptor = GetFileDescriptor();
    tags.targetType = text(GetTargetType());
    tags.version = text(GetVersion());
    tags.printingCondition = text(getPrintingConditionDescription());
    getOutputResolution(tags.outputResolution);
    getScreenRuling(tags.screenRuling);
    return tags;
}

void CVCALC_TCGats::setInfoTags(const TInfoTags& tags)
{
    if (!tags.created.empty())
        SetCreated(tags.created.c_str());
    if (!tags.fileDescriptor.empty())
        SetFileDescriptor(tags.fileDescriptor.c_str());
    if (!tags.originator.empty())
        SetOriginator(tags.originator.c_str());
    if (!tags.targetType.empty())
        SetTargetType(tags.targetType.c_str());
    if (!tags.version.empty())
        SetVersion(tags.version.c_str());
    if (!tags.printingCondition.empty())
        setPrintingConditionDescription(tags.printingCondition);
    if (tags.outputResolution > 0)
        setOutputResolution(tags.outputResolution);
    if (tags.screenRuling > 0)
        setScreenRuling(tags.screenRuling);
}

int CVCALC_TCGats::setPrintingConditionDescription(const std::string& description)
{
    return AddCustomTag(kPrintingCondition, description.c_str());
}

const char* CVCALC_TCGats::getPrintingConditionDescription() const
{
    return GetKeyword(kPrintingCondition);
}

int CVCALC_TCGats::setScreenRuling(int ruling)
{
    return AddCustomTag(kScreenRuling, std::to_string(ruling).c_str());
}

int CVCALC_TCGats::setOutputResolution(int resolution)
{
    return AddCustomTag(kOutputResolution, std::to_string(resolution).c_str());
}

int CVCALC_TCGats::getScreenRuling(int& value) const
{
    value = 0;
    const char* text = GetKeyword(kScreenRuling);
    if (!text || !*text || !parseInteger(text, value)) {
        value = 0;
        return 0;
    }
    return 1;
}

int CVCALC_TCGats::getOutputResolution(int& value) const
{
    value = 0;
    const char* text = GetKeyword(kOutputResolution);
    if (!text || !*text || !parseInteger(text, value)) {
        value = 0;
        return 0;
    }
    return 1;
}

const char* CVCALC_TCGats::getCustomTagValue(const char* name) const
{
    return GetKeyword(name);
}

} // namespace CorvaneCalculator
