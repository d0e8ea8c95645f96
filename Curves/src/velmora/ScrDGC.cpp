// Reading a screen DGC file, selecting its curve for a context, and its registration as a kind.
#include "ScrDGC.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <Rebbelon/Rebbelon.h>
#include <Rodaven/Rodaven.h>
#include <Sarnith/ResourceMgr.h>

#include "AsciiCase.h"
#include "CurveRegistry.h"
#include "ScrDGCLookup.h"
#include "StoredName.h"
#include "strategy/NoCorrection.h"

namespace Sarnith {

namespace {

constexpr size_t LineMax = 255;
constexpr int DotsMax = 256;

// Closes the database however reading ends.
struct Database {
    rdb_db* db = rdb_open();
    ~Database()
    {
        if (db)
            rdb_close(db);
    }
    bool Find(const char* topic, const char* item, std::string& value) const
    {
        char* text = nullptr;
        if (!db || !rdb_search(db, topic, item, &text) || !text)
            return false;
        value = text;
        return true;
    }
    bool FindInt(const char* topic, const char* item, int& value) const
    {
        return db && rdb_search_int(db, topic, item, &value);
    }
};

// The C library's decimal reading (leading blanks and a sign, up to the first other
// character), kept within int.
int ReadInt(const char* text)
{
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The field without its folder and extension, in UTF-8.
std::string StoredCurveName(const std::string& field)
{
    std::string name = field;
    size_t slash = name.find_last_of('\\');
    if (slash == std::string::npos)
        slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    if (!IsValidUTF8String(name.c_str())) {
        std::string converted(name.size() * 3 + 1, '\0');
        if (LocalEncodingToUTF8(name.c_str(), -1, &converted[0], static_cast<int>(converted.size())))
            name = converted.c_str();
    }
    return name;
}

bool FileSpecExists(const std::string& name, const std::string& defaultSpec)
{
    char out[CDL_NAME_MAX];
    return ffspec_n(out, sizeof out, name.c_str(), defaultSpec.c_str()) != 0;
}

} // namespace

DGC_TScrDGC::DGC_TScrDGC(const char* text, Sarnith_TResourceMgr* manager)
{
    resourceManager = manager;
    status = 0;
    Database database;
    if (database.db && text)
        rdb_push_rdata(database.db, text);
    std::string dots;
    if (!database.Find("general", "dots", dots))
        return;
    if (dots.size() > LineMax) {
        status = -52;
        return;
    }
    const std::string defaultSpec = (manager ? manager->RootDir() : std::string()) + ".dgc";

    std::vector<char> dotBuffer(dots.begin(), dots.end());
    dotBuffer.push_back('\0');
    char* names[DotsMax];
    const int dotCount = sepstr(dotBuffer.data(), ',', names, DotsMax);
    for (int d = 0; d < dotCount; ++d) {
        // "Round, Ellipse" names "ellipse": the blanks around a name belong to the list.
        std::string topic = names[d];
        topic.erase(0, topic.find_first_not_of(" \t"));
        topic.erase(topic.find_last_not_of(" \t") + 1);
        if (topic.size() > ScrDGCEntry::DotNameMax) {
            status = -52;
            continue;
        }
        topic = ToLowerASCII(topic);
        int num = 0;
        int modulo = 0;
        database.FindInt(topic.c_str(), "num", num);
        if (num > 0 && (!database.FindInt(topic.c_str(), "modulo", modulo) || modulo <= 0)) {
            // Angles are reduced by the modulo: without a positive one the dot cannot be used.
            status = -52;
            continue;
        }
        const std::string dotName = topic.substr(0, topic.find(' '));
        for (int j = 1; j <= num; ++j) {
            std::string line;
            if (!database.Find(topic.c_str(), std::to_string(j).c_str(), line)) {
                status = -52;
                break;
            }
            std::vector<char> lineBuffer(line.begin(), line.end());
            lineBuffer.push_back('\0');
            char* fields[4];
            if (line.size() > LineMax || sepstr(lineBuffer.data(), ',', fields, 4) < 4) {
                status = -52;
                continue;
            }
            ScrDGCEntry entry;
            entry.screenCount = num;
            entry.modulo = modulo;
            entry.lpi = ReadInt(fields[0]);
            entry.degrees = ReadInt(fields[1]);
            entry.dotName = dotName;
            const std::string ctField = fields[2];
            std::string lwField = fields[3];
            if (strcmp_ci(lwField.c_str(), ctField.c_str()) == 0)
                lwField = ctField;
            bool usable = ReadCurveField(ctField, entry.ctName, entry.ctResource, defaultSpec);
            usable = ReadCurveField(lwField, entry.lwName, entry.lwResource, defaultSpec) && usable;
            if (!usable)
                status = -52;
            entries.push_back(std::move(entry));
        }
    }
}

bool DGC_TScrDGC::ReadCurveField(const std::string& field, std::string& name,
                                 std::unique_ptr<Sarnith_TResource>& resource, const std::string& defaultSpec)
{
    if (field.empty() || field == "none" || field == "NONE") {
        name = "none";
        resource = MakeNoCorrectionResource(resourceManager);
        return true;
    }
    name = StoredCurveName(field);
    // Every spelling of "none" is reported as no curve (name and dependent files), so it also
    // selects no curve: a file of that name is never loaded in its place.
    if (strcmp_ci(name.c_str(), "none") == 0) {
        name = "none";
        resource = MakeNoCorrectionResource(resourceManager);
        return true;
    }
    if (name.size() > ScrDGCEntry::CurveNameMax || !IsPlainStoredName(name)) {
        name = "none";
        return false;
    }
    if (!FileSpecExists(name, defaultSpec) && ResolveCurveFileName(name, defaultSpec) != 0)
        return false;
    if (!IsPlainStoredName(name))
        return false;
    resource = std::make_unique<Sarnith_TResource>(resourceManager, name + ".dgc", 0);
    return true;
}

int DGC_TScrDGC::ResolveCurveFileName(std::string& name, const std::string& defaultSpec)
{
    size_t mark = name.find_last_of(']');
    if (mark == std::string::npos)
        mark = name.find_last_of(':');
    if (mark == std::string::npos)
        return -52;
    name.erase(0, mark + 1);
    return FileSpecExists(name, defaultSpec) ? 0 : -52;
}

DGC_TScrDGC::DGC_TScrDGC(const DGC_TScrDGC& other) : TStrategyBase(other)
{
    for (const ScrDGCEntry& source : other.entries) {
        ScrDGCEntry entry;
        entry.screenCount = source.screenCount;
        entry.modulo = source.modulo;
        entry.lpi = source.lpi;
        entry.degrees = source.degrees;
        entry.dotName = source.dotName;
        entry.lwName = source.lwName;
        entry.ctName = source.ctName;
        if (source.lwResource)
            entry.lwResource = std::make_unique<Sarnith_TResource>(*source.lwResource);
        if (source.ctResource)
            entry.ctResource = std::make_unique<Sarnith_TResource>(*source.ctResource);
        entries.push_back(std::move(entry));
    }
}

DGC_TScrDGC::~DGC_TScrDGC()
{
    // CT before LW within each record, records in file order.
    for (ScrDGCEntry& entry : entries) {
        entry.ctResource.reset();
        entry.lwResource.reset();
    }
}

int DGC_TScrDGC::GetCurveType() const
{
    return SARNITH_TYPE_SCRDGC;
}

void DGC_TScrDGC::GetVersion(int* major, int* minor) const
{
    if (major)
        *major = 0;
    if (minor)
        *minor = 0;
}

const ScrDGCEntry* DGC_TScrDGC::SelectEntry(const Sarnith_TContext& context) const
{
    return FindScrDGCEntry(entries, context.GetDot(), TruncateToInt(context.GetLpi()),
                           TruncateToInt(context.GetAngle()));
}

Sarnith_TResource* DGC_TScrDGC::SearchForContext(const Sarnith_TContext& context)
{
    const ScrDGCEntry* entry = SelectEntry(context);
    if (!entry)
        return nullptr;
    switch (context.GetGraphicDataType()) {
    case SARNITH_CT:
        return entry->ctResource.get();
    case SARNITH_LW:
        return entry->lwResource.get();
    default:
        return nullptr;
    }
}

int DGC_TScrDGC::GetCompensationName(char* buffer, const Sarnith_TContext& context)
{
    if (!buffer)
        return -1;
    std::string name;
    const ScrDGCEntry* entry = SelectEntry(context);
    const int type = context.GetGraphicDataType();
    if (entry && (type == SARNITH_CT || type == SARNITH_LW)) {
        const std::string& stored = type == SARNITH_CT ? entry->ctName : entry->lwName;
        name = strcmp_ci(stored.c_str(), "none") == 0 ? "<none>" : stored + ".dgc";
    }
    // Stored names are at most 131 bytes, so the name always fits the name buffer.
    std::strncpy(buffer, name.c_str(), SARNITH_NAME_MAX - 1);
    buffer[SARNITH_NAME_MAX - 1] = '\0';
    return 0;
}

int DGC_TScrDGC::GetDependentResources(std::vector<std::string>& list) const
{
    auto add = [&list](const std::string& name, Sarnith_TResource* resource) {
        if (strcmp_ci(name.c_str(), "none") == 0)
            return;
        if (resource) {
            resource->Pack(list);
            return;
        }
        const std::string file = name + ".dgc";
        for (const std::string& present : list)
            if (present == file)
                return;
        list.push_back(file);
    };
    for (const ScrDGCEntry& entry : entries) {
        add(entry.lwName, entry.lwResource.get());
        add(entry.ctName, entry.ctResource.get());
    }
    return 0;
}

namespace {

TCurve* ReadScrDGC(const char* bytes, size_t size, const std::string&, Sarnith_TResourceMgr* manager)
{
    // The reader needs NUL-terminated text; bytes from elsewhere may lack the NUL.
    std::string text(bytes ? bytes : "", bytes ? size : 0);
    return new (std::nothrow) DGC_TScrDGC(text.c_str(), manager);
}

TCurve* CopyScrDGC(const TCurve& source)
{
    return new (std::nothrow) DGC_TScrDGC(static_cast<const DGC_TScrDGC&>(source));
}

const CurveKindRegistrar screenDgcKind(SARNITH_TYPE_SCRDGC, &ReadScrDGC, &CopyScrDGC);

} // namespace

} // namespace Sarnith
