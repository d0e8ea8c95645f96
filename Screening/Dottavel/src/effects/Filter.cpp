// CFilter: angle families and nominal ruling range of an output filter, combined, compared, read
// from a dot's screen information and written into a resource database.
#include <Dottavel/Filter.h>
#include <Dottavel/StringFormatter.h>

#include <Rodaven/Rodaven.h>

#include <cmath>

using Screening::CStringFormatter;

struct CFilter::Record {
    int filter_off = 1;
    int allow_offset = 1;
    int allow_flexo = 1;
    double min_ruling = -1.0;
    double max_ruling = -1.0;
};

namespace {

// A limit that is not a finite number means no limit.
double limitValue(double v)
{
    return std::isfinite(v) ? v : -1.0;
}

int flag(int v)
{
    return v != 0 ? 1 : 0;
}

} // namespace

CFilter::CFilter() : m(new Record) {}

CFilter::CFilter(const CFilter& other) : m(new Record(*other.m))
{
    restoreInvariant();
}

CFilter::CFilter(bool offset, bool flexo, double minimum, double maximum) : m(new Record)
{
    SetFilter(offset, flexo, minimum, maximum);
}

CFilter::~CFilter() = default;

CFilter& CFilter::operator=(const CFilter& other)
{
    *m = *other.m;
    restoreInvariant();
    return *this;
}

bool CFilter::operator==(const CFilter& other) const
{
    return m->filter_off == other.m->filter_off && m->allow_flexo == other.m->allow_flexo &&
           m->allow_offset == other.m->allow_offset && std::fabs(m->min_ruling - other.m->min_ruling) <= 0.1 &&
           std::fabs(m->max_ruling - other.m->max_ruling) <= 0.1;
}

void CFilter::restoreInvariant()
{
    m->filter_off =
        (m->allow_offset != 0 && m->allow_flexo != 0 && m->min_ruling < 0 && m->max_ruling < 0) ? 1 : 0;
}

void CFilter::SetFilterOff()
{
    *m = Record{};
}

void CFilter::SetFilter(bool offset, bool flexo, double minimum, double maximum)
{
    m->allow_offset = offset ? 1 : 0;
    m->allow_flexo = flexo ? 1 : 0;
    m->min_ruling = limitValue(minimum);
    m->max_ruling = limitValue(maximum);
    restoreInvariant();
}

void CFilter::SetFilterRulings(double minimum, double maximum)
{
    m->min_ruling = limitValue(minimum);
    m->max_ruling = limitValue(maximum);
    restoreInvariant();
}

void CFilter::SetFilterUnion(const CFilter& other)
{
    if (m->allow_offset != flag(other.m->allow_offset))
        m->allow_offset = 0;
    if (m->allow_flexo != flag(other.m->allow_flexo))
        m->allow_flexo = 0;
    if (other.m->min_ruling > 0 && other.m->max_ruling > 0) {
        m->min_ruling = std::fmax(m->min_ruling, other.m->min_ruling);
        if (m->max_ruling < 0 || m->max_ruling > other.m->max_ruling)
            m->max_ruling = other.m->max_ruling;
    }
    restoreInvariant();
}

bool CFilter::IsFilterOff() const
{
    return m->filter_off == 1;
}

bool CFilter::OffsetAngleAllowed() const
{
    return m->allow_offset != 0;
}

bool CFilter::FlexoAngleAllowed() const
{
    return m->allow_flexo != 0;
}

bool CFilter::HasRulingsFiltered() const
{
    return m->min_ruling > 0 && m->max_ruling > 0;
}

double CFilter::GetMinRuling() const
{
    return HasRulingsFiltered() ? m->min_ruling : -1.0;
}

double CFilter::GetMaxRuling() const
{
    return HasRulingsFiltered() ? m->max_ruling : -1.0;
}

bool CFilter::IsOffsetAngle(double angle)
{
    // The remainder keeps the sign of the angle, so a negative angle counts only at remainder 0.
    const double r = std::fmod(std::trunc(angle), 90.0);
    return r == 0 || r == 15 || r == 30 || r == 45 || r == 60 || r == 75;
}

bool CFilter::IsFilteredOut(double angle, double nominalRuling) const
{
    if (IsFilterOff())
        return false;
    if (IsOffsetAngle(angle) ? m->allow_offset == 0 : m->allow_flexo == 0)
        return true;
    if (!(nominalRuling > 0) || !HasRulingsFiltered())
        return false;
    return nominalRuling < m->min_ruling || nominalRuling > m->max_ruling;
}

bool CFilter::InternalFilter(double angle, double ruling)
{
    const double a = angle >= 0 ? std::trunc(angle + 0.5) : -std::trunc(-angle + 0.5);
    if (a == 30 || a == 60)
        return true;
    if (a == 0 || a == 15 || a == 45 || a == 75)
        return ruling > 353.0;
    return false;
}

int CFilter::ReadFilterInfo(scrinfo_handle* handle, const char* dot, std::string& message)
{
    message.clear();
    SetFilterOff();
    if (handle == nullptr) {
        message = "invalid scrinfo handle";
        return 1;
    }
    outputfilter_properties_t record{};
    if (scrinfo_get_outputfilter(handle, dot, &record) != 1) {
        CStringFormatter::Format(message, "Error in scrinfo_get_outputfilter(%s)", dot != nullptr ? dot : "");
        return 2;
    }
    m->allow_offset = flag(record.allow_offset_angles);
    m->allow_flexo = flag(record.allow_flexo_angles);
    m->min_ruling = limitValue(record.min_nom_ruling_4000);
    m->max_ruling = limitValue(record.max_nom_ruling_4000);
    restoreInvariant();
    return 0;
}

int CFilter::WriteFilterInfo(rdb_db* handle, int parent, std::string& message) const
{
    message.clear();
    if (handle == nullptr) {
        message = "invalid rdb handle";
        return 1;
    }
    if (parent == 0) {
        message = "invalid datfile";
        return 1;
    }
    if (!rdb_add_topic(handle, parent, "OutputFilter", nullptr)) {
        CStringFormatter::Format(message, "Error %d in rdb_add_topic('OutputFilter')", rdb_err);
        return rdb_err;
    }
    if (IsFilterOff()) {
        if (!rdb_add_item(handle, "OutputFilter", "Filter", "off", nullptr)) {
            CStringFormatter::Format(message, "Error %d in rdb_add_item('Filter' 'off')", rdb_err);
            return rdb_err;
        }
        return 0;
    }
    if (!rdb_add_item(handle, "OutputFilter", "Filter", "on", nullptr)) {
        CStringFormatter::Format(message, "Error %d in rdb_add_item('Filter' 'on')", rdb_err);
        return rdb_err;
    }
    struct Item {
        const char* key;
        std::string value;
        const char* failure;
    };
    Item items[4] = {
        {"AllowOffsetAngles", "", "Error %d in rdb_add_item([OutputFilter] AllowOffsetAngles='%s')"},
        {"AllowFlexoAngles", "", "Error %d in rdb_add_item([OutputFilter] AllowFlexoAngles='%s'"},
        {"Min_NomRuling4000", "", "Error %d in rdb_add_item([OutputFilter] Min_NomRuling4000='%s'"},
        {"Max_NomRuling4000", "", "Error %d in rdb_add_item([OutputFilter] Max_NomRuling4000='%s'"},
    };
    CStringFormatter::Format(items[0].value, "%d", OffsetAngleAllowed() ? 1 : 0);
    CStringFormatter::Format(items[1].value, "%d", FlexoAngleAllowed() ? 1 : 0);
    CStringFormatter::Format(items[2].value, "%f", GetMinRuling());
    CStringFormatter::Format(items[3].value, "%f", GetMaxRuling());
    for (const Item& item : items)
        if (!rdb_add_item(handle, "OutputFilter", item.key, item.value.c_str(), nullptr)) {
            const int err = rdb_err;
            CStringFormatter::Format(message, item.failure, err, item.value.c_str());
            return err;
        }
    return 0;
}
