// TMTDbRdb: the chart description read from the resource files, one key per answer under the
// layout's topic; numbers from the files are refused unless finite.
#include <Ostrivo/TMTDbRdb.h>

#include <cmath>
#include <cstring>
#include <utility>

#include <Colvarin/Paths.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/TLayoutStore.h>
#include <Ostrivo/Vocabulary.h>
#include <Rodaven/Rodaven.h>

namespace {

const char* const kResourceFiles[] = {"calib", "table", "page", "location", "pattern"};
// Longest texts of the device value and reference name keys.
constexpr std::size_t kValuesText = 100;
constexpr std::size_t kNameText = 40;

std::string placeKey(int t, int p, int l, const char* item)
{
    return NumberText::format("TAB%d-PAG%d-LOC%d-%s", t, p, l, item);
}

std::string refKey(int t, int p, int r, const char* item)
{
    return NumberText::format("TAB%d-PAG%d-RLOC%d-%s", t, p, r, item);
}

} // namespace

TMTDbRdb::TMTDbRdb(const TCMSLibraryPtr& library, const char* layoutName, const char* instrument)
    : TMTDb(layoutName)
{
    std::vector<std::string> files;
    bool found = true;
    for (const char* name : kResourceFiles) {
        char path[256] = {0};
        if (TCMS_SearchFile(library, path, sizeof path, "cmn", name, "res", false,
                            Ostrivo::kLayoutSearchCharacters) != 0) {
            Report("[TMTDb::OpenResFile] : Cannot open resource file %s.res", name);
            found = false;
            continue;
        }
        files.emplace_back(path);
    }
    if (!found) {
        Report("[TMTDb::TMTDb] : MTDB failed to open all res-files");
        SetErrorMark();
        return;
    }
    Open(files, instrument);
}

TMTDbRdb::TMTDbRdb(const std::vector<std::string>& files, const char* layoutName, const char* instrument)
    : TMTDb(layoutName)
{
    Open(files, instrument);
}

TMTDbRdb::~TMTDbRdb()
{
    rdb_close(m_db);
}

void TMTDbRdb::Open(const std::vector<std::string>& files, const char* instrument)
{
    m_db = rdb_open();
    bool pushed = m_db != nullptr;
    for (const std::string& file : files) {
        if (!m_db || !rdb_push_rfile(m_db, file.c_str())) {
            Report("[TMTDb::OpenResFile] : Cannot open resource file %s", file.c_str());
            pushed = false;
        }
    }
    if (!pushed) {
        Report("[TMTDb::TMTDb] : MTDB failed to open all res-files");
        SetErrorMark();
        return;
    }
    m_instrument = instrument ? instrument : "";
    if (InitLists() != 0) {
        Report("[TMTDb::TMTDb] : MTDB failed to init iTPLXY-list");
        SetErrorMark();
    }
}

bool TMTDbRdb::Int(const std::string& key, int* value)
{
    return m_db && rdb_search_int(m_db, GetLayoutName().c_str(), key.c_str(), value) == 1;
}

bool TMTDbRdb::Real(const char* topic, const std::string& key, double* value)
{
    double v = 0.0;
    if (!m_db || rdb_search_double(m_db, topic, key.c_str(), &v) != 1 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool TMTDbRdb::Real(const std::string& key, double* value)
{
    return Real(GetLayoutName().c_str(), key, value);
}

int TMTDbRdb::Values(const std::string& key, double* values)
{
    const int inks = GetNrInks();
    char text[kValuesText + 1] = {0};
    if (!values || inks < 1 || inks > kMaxInks ||
        !rdb_search_string(m_db, GetLayoutName().c_str(), key.c_str(), text, sizeof text))
        return -1;
    double read[kMaxInks] = {0};
    if (str_double_from_itemstr(text, read, inks) != inks)
        return -1;
    for (int k = 0; k < inks; ++k)
        if (!std::isfinite(read[k]))
            return -1;
    std::copy(read, read + inks, values);
    return 0;
}

int TMTDbRdb::GetColorModel()
{
    int model = -1;
    if (!Int("COLMOD", &model)) {
        Report("[TMTDb::GetColorModel]: cannot get colmod");
        return -1;
    }
    return model;
}

int TMTDbRdb::GetPageSize(double* width, double* height)
{
    double w = 0.0, h = 0.0;
    if (!Real("WIDTH", &w)) {
        Report("[TMTDb::GetPageSize]: WIDTH");
        return -1;
    }
    if (!Real("HEIGHT", &h)) {
        Report("[TMTDb::GetPageSize]: HEIGHT");
        return -1;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}

int TMTDbRdb::GetRefPlace(int table, int page, int ref, double* x, double* y)
{
    double px = 0.0, py = 0.0;
    for (auto [item, out] : {std::make_pair("X0", &px), std::make_pair("Y0", &py)}) {
        const std::string key = refKey(table, page, ref, item);
        if (!Real(key, out)) {
            Report("[TMTDb::GetRefPlace] : %s %s", GetLayoutName().c_str(), key.c_str());
            return -1;
        }
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    return 0;
}

int TMTDbRdb::GetOnePlace(int table, int page, int place, double* x, double* y)
{
    double px = 0.0, py = 0.0;
    for (auto [item, out] : {std::make_pair("X0", &px), std::make_pair("Y0", &py)}) {
        const std::string key = placeKey(table, page, place, item);
        if (!Real(key, out)) {
            Report("[TMTDb::GetOnePlace] : %s %s", GetLayoutName().c_str(), key.c_str());
            return -1;
        }
    }
    if (x)
        *x = px;
    if (y)
        *y = py;
    return 0;
}

int TMTDbRdb::GetPlace(int table, int page, int place, double* x, double* y)
{
    if (!x || !y)
        return -1;
    double px[3] = {0}, py[3] = {0};
    for (int c = 0; c < 3; ++c) {
        for (auto [axis, out] : {std::make_pair("X", &px[c]), std::make_pair("Y", &py[c])}) {
            const std::string key = placeKey(table, page, place, (std::string(axis) + std::to_string(c)).c_str());
            if (!Real(key, out)) {
                Report("[TMTDb::GetPlace] : %s %s", GetLayoutName().c_str(), key.c_str());
                return -1;
            }
        }
    }
    std::copy(px, px + 3, x);
    std::copy(py, py + 3, y);
    return 0;
}

int TMTDbRdb::GetPatternSize(int table, int page, int place, double* width, double* height)
{
    double w = WidthOverride(), h = 0.0;
    const std::string dx = placeKey(table, page, place, "PAT-DX");
    const std::string dy = placeKey(table, page, place, "PAT-DY");
    if (w == 0.0 && !Real(dx, &w)) {
        Report("[TMTDb::GetPatternSize] : %s %s", GetLayoutName().c_str(), dx.c_str());
        return -1;
    }
    if (!Real(dy, &h)) {
        Report("[TMTDb::GetPatternSize] : %s %s", GetLayoutName().c_str(), dy.c_str());
        return -1;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}

int TMTDbRdb::GetGapSize(int table, int page, int place, double* width, double* height)
{
    // Missing gaps are no gaps; a gap that is there must be a number.
    double gap[2] = {0.0, 0.0};
    const char* const items[] = {"PAT-GX", "PAT-GY"};
    for (int i = 0; i < 2; ++i) {
        const std::string key = placeKey(table, page, place, items[i]);
        char* text = nullptr;
        if (!m_db || !rdb_search(m_db, GetLayoutName().c_str(), key.c_str(), &text))
            continue;
        if (!Real(key, &gap[i])) {
            Report("[TMTDb::GetGapSize] : %s %s", GetLayoutName().c_str(), key.c_str());
            return -1;
        }
    }
    if (width)
        *width = gap[0];
    if (height)
        *height = gap[1];
    return 0;
}

int TMTDbRdb::GetPosition(const char* name, double* x, double* y, double* width, double* height)
{
    if (!name)
        return -1;
    double v[4] = {0};
    const char* const items[] = {"X0", "Y0", "pat-DX", "pat-DY"};
    for (int i = 0; i < 4; ++i)
        if (!Real(name, items[i], &v[i])) {
            Report("[TMTDb::GetPosition] : %s %s", name, items[i]);
            return -1;
        }
    double* out[] = {x, y, width, height};
    for (int i = 0; i < 4; ++i)
        if (out[i])
            *out[i] = v[i];
    return 0;
}

int TMTDbRdb::GetNrTables()
{
    int n = -1;
    if (!Int("NTAB", &n)) {
        Report("[TMTDb::GetNrTables]: NTAB");
        return -1;
    }
    return n;
}

int TMTDbRdb::GetNrPages(int table)
{
    int n = -1;
    if (!Int(NumberText::format("TAB%d-NPAG", table), &n)) {
        Report("[TMTDb::GetNrPages] : NPAG");
        return -1;
    }
    return n;
}

int TMTDbRdb::GetNrPlaces(int table, int page)
{
    int n = -1;
    const std::string key = NumberText::format("TAB%d-PAG%d-NLOC", table, page);
    if (!Int(key, &n)) {
        Report("[TMTDb::GetNrPlaces] : %s %s", GetLayoutName().c_str(), key.c_str());
        return -1;
    }
    return n;
}

int TMTDbRdb::GetNrPatterns(int table, int page, int place, int* nx, int* ny)
{
    int x = ColumnOverride(), y = 0;
    const std::string kx = placeKey(table, page, place, "PAT-NX");
    const std::string ky = placeKey(table, page, place, "PAT-NY");
    if (x == 0 && !Int(kx, &x)) {
        Report("[TMTDb::GetNrPatterns] : %s %s", GetLayoutName().c_str(), kx.c_str());
        return -1;
    }
    if (!Int(ky, &y)) {
        Report("[TMTDb::GetNrPatterns] : %s %s", GetLayoutName().c_str(), ky.c_str());
        return -1;
    }
    // The Swing measures the resource charts turned by a quarter.
    if (m_instrument == Ostrivo::gBarbieriNameSwing)
        std::swap(x, y);
    if (nx)
        *nx = x;
    if (ny)
        *ny = y;
    return 0;
}

int TMTDbRdb::GetRefLocationName(int table, int page, int ref, std::string& name)
{
    const std::string key = refKey(table, page, ref, "NLOC");
    char text[kNameText + 1] = {0};
    if (!m_db || !rdb_search_string(m_db, GetLayoutName().c_str(), key.c_str(), text, sizeof text)) {
        Report("[TMTDb::GetRefLocationName]: %s %s", GetLayoutName().c_str(), key.c_str());
        return -1;
    }
    name = text;
    return 0;
}

int TMTDbRdb::GetNrInksOfChart()
{
    int n = 4;
    if (!Int("NRDEV", &n))
        return 4;
    return n;
}

int TMTDbRdb::GetStartDeviceValues(int table, int page, int place, double* values)
{
    return Values(placeKey(table, page, place, "CMYK"), values);
}

int TMTDbRdb::GetDeviceValueSteps(int table, int page, int place, double* values)
{
    return Values(placeKey(table, page, place, "DCMYK"), values);
}
