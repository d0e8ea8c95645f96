// The dynamic cell definition: its fields and type rule, and its "morvilex_*" resource items.
#include <Kovaterm/Morvilex.h>

#include <Dottavel/Ssb.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

class CMorvilex_Priv {
public:
    CMorvilex::eMorvilexTypes type = CMorvilex::kInvalid;
    int dotNr = -1;
    std::string dotName;
    std::string csbFile;
    double ruling4000 = 0.0;
    double angle = 0.0;
    int accuracy = 0;
    int maxLevel = -1;
    int maxScreenSize = 512;
    int maxNrDots = 512;
    int centerScheme = 0;
    int fillMethod = 0;
    int angleConvention = 1;
    int seamlessPixels = 0;
    int A = -1, B = -1;
    int M = 0, N = 1;
    int reverse = 0, shift = 0, swap = 0;
    ShapeOptions shape;
    StepBalOptions calc;
};

namespace {

// One resource item and the field it stands for: a whole number or a real.
struct Item {
    const char* name;
    int* whole;
    double* real;
};

// The numeric item of that name, bound to its field (no field when the name is not one).
Item Find(CMorvilex_Priv& p, const char* name)
{
    const Item items[] = {
        {"morvilex_dotnr", &p.dotNr, nullptr},
        {"morvilex_spar_a", &p.A, nullptr},
        {"morvilex_spar_b", &p.B, nullptr},
        {"morvilex_spar_m", &p.M, nullptr},
        {"morvilex_spar_n", &p.N, nullptr},
        {"morvilex_spar_rev", &p.reverse, nullptr},
        {"morvilex_spar_shift", &p.shift, nullptr},
        {"morvilex_spar_swap", &p.swap, nullptr},
        {"morvilex_frequency_4000PPI", nullptr, &p.ruling4000},
        {"morvilex_angle_deg", nullptr, &p.angle},
        {"morvilex_accuracy", &p.accuracy, nullptr},
        {"morvilex_maxlevel", &p.maxLevel, nullptr},
        {"morvilex_maxscreensize", &p.maxScreenSize, nullptr},
        {"morvilex_maxnrdots", &p.maxNrDots, nullptr},
        {"morvilex_centerscheme", &p.centerScheme, nullptr},
        {"morvilex_fill_method", &p.fillMethod, nullptr},
        {"morvilex_angle_convention", &p.angleConvention, nullptr},
        {"morvilex_seamless_pixels", &p.seamlessPixels, nullptr},
        {"morvilex_shapeopt_xaa", nullptr, &p.shape.xaa},
        {"morvilex_shapeopt_excen", nullptr, &p.shape.excen},
        {"morvilex_shapeopt_power", &p.shape.power, nullptr},
        {"morvilex_shapeopt_pp", &p.shape.pp, nullptr},
        {"morvilex_shapeopt_criticalheight_factor", nullptr, &p.shape.criticalheight_factor},
        {"morvilex_calcopt_rel", nullptr, &p.calc.rel},
        {"morvilex_calcopt_crit", nullptr, &p.calc.crit},
        {"morvilex_calcopt_peristep", &p.calc.peristep, nullptr},
        {"morvilex_calcopt_setg", &p.calc.setg, nullptr},
        {"morvilex_calcopt_setb", &p.calc.setb, nullptr},
        {"morvilex_calcopt_noise", &p.calc.noise, nullptr},
        {"morvilex_calcopt_cumulative", &p.calc.cumulative, nullptr},
    };
    for (const Item& item : items) {
        if (std::strcmp(item.name, name) == 0)
            return item;
    }
    return {name, nullptr, nullptr};
}

// The items read after the dot of a cell without CSB file, in reading order.
const char* const kReadOrder[] = {"morvilex_spar_a",
                                  "morvilex_spar_b",
                                  "morvilex_spar_m",
                                  "morvilex_spar_n",
                                  "morvilex_spar_rev",
                                  "morvilex_spar_shift",
                                  "morvilex_spar_swap",
                                  "morvilex_frequency_4000PPI",
                                  "morvilex_angle_deg",
                                  "morvilex_maxscreensize",
                                  "morvilex_maxnrdots",
                                  "morvilex_angle_convention",
                                  "morvilex_accuracy",
                                  "morvilex_maxlevel",
                                  "morvilex_centerscheme",
                                  "morvilex_fill_method",
                                  "morvilex_seamless_pixels",
                                  "morvilex_shapeopt_xaa",
                                  "morvilex_shapeopt_excen",
                                  "morvilex_shapeopt_power",
                                  "morvilex_shapeopt_pp",
                                  "morvilex_shapeopt_criticalheight_factor",
                                  "morvilex_calcopt_rel",
                                  "morvilex_calcopt_crit",
                                  "morvilex_calcopt_peristep",
                                  "morvilex_calcopt_setg",
                                  "morvilex_calcopt_setb",
                                  "morvilex_calcopt_noise",
                                  "morvilex_calcopt_cumulative"};

// The items written after the optional dot name of a cell without CSB file, in writing order.
const char* const kWriteOrder[] = {"morvilex_dotnr",
                                   "morvilex_spar_a",
                                   "morvilex_spar_b",
                                   "morvilex_spar_m",
                                   "morvilex_spar_n",
                                   "morvilex_spar_rev",
                                   "morvilex_spar_shift",
                                   "morvilex_spar_swap",
                                   "morvilex_frequency_4000PPI",
                                   "morvilex_angle_deg",
                                   "morvilex_accuracy",
                                   "morvilex_maxlevel",
                                   "morvilex_maxscreensize",
                                   "morvilex_maxnrdots",
                                   "morvilex_centerscheme",
                                   "morvilex_fill_method",
                                   "morvilex_angle_convention",
                                   "morvilex_seamless_pixels",
                                   "morvilex_shapeopt_xaa",
                                   "morvilex_shapeopt_excen",
                                   "morvilex_shapeopt_power",
                                   "morvilex_shapeopt_pp",
                                   "morvilex_shapeopt_criticalheight_factor",
                                   "morvilex_calcopt_rel",
                                   "morvilex_calcopt_crit",
                                   "morvilex_calcopt_peristep",
                                   "morvilex_calcopt_setg",
                                   "morvilex_calcopt_setb",
                                   "morvilex_calcopt_noise",
                                   "morvilex_calcopt_cumulative"};

const char* const kFlagItems[] = {"morvilex_spar_rev", "morvilex_spar_shift", "morvilex_spar_swap"};

// The C library's string-to-integer conversion, kept inside the range of int.
int WholeOf(const char* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool Finite(double value)
{
    return std::isfinite(value);
}

// Reads one numeric item into its field when present; a real that is not finite keeps the field.
void ReadItem(rdb_db* db, const char* topic, const Item& item)
{
    char* value = nullptr;
    if (!rdb_search(db, topic, item.name, &value) || value == nullptr)
        return;
    if (item.whole != nullptr) {
        *item.whole = WholeOf(value);
    } else if (item.real != nullptr) {
        const double real = NumberText::strtod(value, nullptr);
        if (Finite(real))
            *item.real = real;
    }
}

std::string ValueText(const Item& item)
{
    if (item.whole != nullptr)
        return NumberText::format("%d", *item.whole);
    return item.real != nullptr ? NumberText::format("%f", *item.real) : std::string();
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

CMorvilex::CMorvilex(CQN_ErrorHandler* parent)
    : CQN_ErrorHandler("MORVILEX", parent), m_parent(parent), m_priv(new CMorvilex_Priv)
{
    SetDefaults();
}

CMorvilex::CMorvilex(const CMorvilex& other)
    : CQN_ErrorHandler("MORVILEX", other.m_parent), m_parent(other.m_parent), m_priv(new CMorvilex_Priv)
{
    SetDefaults();
    CopyMorvilex(other);
}

void CMorvilex::InitErrorHandler(const char* moduleName, const CQN_ErrorHandler* parent)
{
    CQN_ErrorHandler::InitErrorHandler(moduleName, parent);
    m_parent = parent;
}

CMorvilex& CMorvilex::operator=(const CMorvilex& other)
{
    CopyMorvilex(other);
    return *this;
}

CMorvilex::~CMorvilex()
{
    delete m_priv;
}

CMorvilex::eMorvilexTypes CMorvilex::DeriveType()
{
    CMorvilex_Priv& p = *m_priv;
    if (p.csbFile.size() > 1)
        p.type = kCSBFile;
    else if (p.dotNr >= 0 || !p.dotName.empty()) {
        if (p.ruling4000 > 0)
            p.type = kDynamic;
        else if ((p.A < 0 && p.B < 0) || (p.M < 0 && p.N < 0))
            p.type = kInvalid;
        else
            p.type = kABMN;
    } else
        p.type = kInvalid;
    return p.type;
}

CMorvilex::eMorvilexTypes CMorvilex::CopyMorvilex(const CMorvilex& other)
{
    if (&other == this) // copying a cell onto itself must not invalidate it first
        return m_priv->type;
    const CMorvilex_Priv& o = *other.m_priv;
    CMorvilex_Priv& p = *m_priv;
    Invalidate();
    switch (o.type) {
    case kCSBFile:
        p.csbFile = o.csbFile;
        break;
    case kABMN:
        p.dotNr = o.dotNr;
        p.dotName = o.dotName;
        p.A = o.A;
        p.B = o.B;
        p.M = o.M;
        p.N = o.N;
        break;
    case kDynamic:
        p.dotNr = o.dotNr;
        p.dotName = o.dotName;
        p.ruling4000 = o.ruling4000;
        break;
    default:
        return p.type;
    }
    p.angle = o.angle;
    p.angleConvention = o.angleConvention;
    p.reverse = o.reverse;
    p.shift = o.shift;
    p.swap = o.swap;
    p.accuracy = o.accuracy;
    p.maxLevel = o.maxLevel;
    p.maxScreenSize = o.maxScreenSize;
    p.maxNrDots = o.maxNrDots;
    p.fillMethod = o.fillMethod;
    p.centerScheme = o.centerScheme;
    p.seamlessPixels = o.seamlessPixels;
    p.shape = o.shape;
    p.calc = o.calc;
    return DeriveType();
}

bool CMorvilex::HasValidProperties() const
{
    return m_priv->type != kInvalid;
}

void CMorvilex::Invalidate()
{
    CMorvilex_Priv& p = *m_priv;
    p.type = kInvalid;
    p.csbFile.clear();
    p.dotName.clear();
    p.dotNr = -1;
    p.A = -1;
    p.B = -1;
    p.ruling4000 = -1.0;
}

int CMorvilex::DefaultMaxScreenSize()
{
    const char* text = std::getenv("SCRGEN_MAXSUPERCELL");
    long value = 0;
    if (text != nullptr && NumberText::parseInt(text, value) && value >= 30 && value <= 20000)
        return static_cast<int>(value);
    return 512;
}

void CMorvilex::SetDefaults()
{
    Invalidate();
    CMorvilex_Priv& p = *m_priv;
    p.type = kInvalid;
    p.dotNr = -1;
    p.dotName.clear();
    p.csbFile.clear();
    p.ruling4000 = 0.0;
    p.angle = 0.0;
    p.accuracy = 0;
    p.maxLevel = -1;
    p.maxScreenSize = DefaultMaxScreenSize();
    p.maxNrDots = 512;
    p.centerScheme = 0;
    p.fillMethod = 0;
    p.angleConvention = 1;
    p.seamlessPixels = 0;
    p.A = -1;
    p.B = -1;
    p.M = 0;
    p.N = 1;
    p.reverse = 0;
    p.shift = 0;
    p.swap = 0;
    p.shape = ShapeOptions();
    p.shape.xaa = -1.0;
    p.shape.excen = -1.0;
    p.shape.power = -1;
    p.shape.pp = 0;
    p.shape.criticalheight_factor = 1.0;
    p.calc = StepBalOptions();
    p.calc.rel = 0.0;
    p.calc.crit = 1.0;
}

// ---- Setters -----------------------------------------------------------------------------------

CMorvilex::eMorvilexTypes CMorvilex::SetMorvilexCSB(const char* fileName)
{
    Invalidate();
    m_priv->csbFile = fileName != nullptr ? fileName : "";
    return DeriveType();
}

CMorvilex::eMorvilexTypes CMorvilex::SetMorvilexABMN(int dotNr, const char* dotName, int A, int B, int M,
                                                     int N)
{
    Invalidate();
    CMorvilex_Priv& p = *m_priv;
    p.dotName = dotName != nullptr ? dotName : "";
    p.dotNr = dotNr;
    p.A = A;
    p.B = B;
    p.M = M;
    p.N = N;
    return DeriveType();
}

CMorvilex::eMorvilexTypes CMorvilex::SetMorvilexDYN(int dotNr, const char* dotName, double ruling4000)
{
    Invalidate();
    CMorvilex_Priv& p = *m_priv;
    p.dotName = dotName != nullptr ? dotName : "";
    p.dotNr = dotNr;
    if (Finite(ruling4000))
        p.ruling4000 = ruling4000;
    return DeriveType();
}

void CMorvilex::SetCellFlags(int reverse, int shift, int swap)
{
    m_priv->reverse = reverse;
    m_priv->shift = shift;
    m_priv->swap = swap;
}

void CMorvilex::SetMaxLevel(int maxLevel)
{
    m_priv->maxLevel = maxLevel;
}

void CMorvilex::SetAngle_deg(double angle, int angleConvention)
{
    if (Finite(angle))
        m_priv->angle = angle;
    m_priv->angleConvention = angleConvention;
}

void CMorvilex::SetMaxSettings(int maxNrDots, int maxScreenSize, int maxLevel)
{
    m_priv->maxNrDots = maxNrDots;
    m_priv->maxScreenSize = maxScreenSize;
    m_priv->maxLevel = maxLevel;
}

void CMorvilex::SetAdvancedParams(int accuracy, int centerScheme, int fillMethod, int seamlessPixels)
{
    m_priv->accuracy = accuracy;
    m_priv->centerScheme = centerScheme;
    m_priv->fillMethod = fillMethod;
    m_priv->seamlessPixels = seamlessPixels;
}

int CMorvilex::SetShapeOptions(double xaa, double excentricity, int power, int pp,
                               double criticalHeightFactor)
{
    if (!Finite(xaa) || !Finite(excentricity) || !Finite(criticalHeightFactor))
        return -1;
    ShapeOptions& s = m_priv->shape;
    s.xaa = xaa;
    s.excen = excentricity;
    s.power = power;
    s.pp = pp;
    s.criticalheight_factor = criticalHeightFactor;
    return 0;
}

int CMorvilex::SetCalcOptions(double relative, double critical, int perStep, int setG, int setB, int noise,
                              int cumulative)
{
    if (!Finite(relative) || !Finite(critical))
        return -1;
    StepBalOptions& c = m_priv->calc;
    c.rel = relative;
    c.crit = critical;
    c.peristep = perStep;
    c.setg = setG;
    c.setb = setB;
    c.noise = noise;
    c.cumulative = cumulative;
    return 0;
}

// ---- Getters -----------------------------------------------------------------------------------

CMorvilex::eMorvilexTypes CMorvilex::GetMorvilexType() const
{
    return m_priv->type;
}
const char* CMorvilex::GetCSBFileName() const
{
    return m_priv->csbFile.c_str();
}
const char* CMorvilex::GetDotName() const
{
    return m_priv->dotName.c_str();
}
int CMorvilex::GetDotNr() const
{
    return m_priv->dotNr;
}
double CMorvilex::GetAngle_deg() const
{
    return m_priv->angle;
}
int CMorvilex::GetAngleConvention() const
{
    return m_priv->angleConvention;
}
double CMorvilex::GetRuling_4000PPI() const
{
    return m_priv->ruling4000;
}

void CMorvilex::GetCellProps(int& A, int& B, int& M, int& N) const
{
    A = m_priv->A;
    B = m_priv->B;
    M = m_priv->M;
    N = m_priv->N;
}

void CMorvilex::GetCellFlags(int& reverse, int& shift, int& swap) const
{
    reverse = m_priv->reverse;
    shift = m_priv->shift;
    swap = m_priv->swap;
}

int CMorvilex::GetMaxNrDots() const
{
    return m_priv->maxNrDots;
}
int CMorvilex::GetMaxScreenSize() const
{
    return m_priv->maxScreenSize;
}
int CMorvilex::GetMaxLevel() const
{
    return m_priv->maxLevel;
}
int CMorvilex::GetAccuracy() const
{
    return m_priv->accuracy;
}
int CMorvilex::GetFillMethod() const
{
    return m_priv->fillMethod;
}
int CMorvilex::GetCenterScheme() const
{
    return m_priv->centerScheme;
}
int CMorvilex::GetSeamlessPixels() const
{
    return m_priv->seamlessPixels;
}
const ShapeOptions& CMorvilex::GetShapeOptions() const
{
    return m_priv->shape;
}
const StepBalOptions& CMorvilex::GetCalcOptions() const
{
    return m_priv->calc;
}

// ---- Resource items ----------------------------------------------------------------------------

int CMorvilex::LoadMorvilexParameters(rdb_db* db, const char* topic)
{
    SetDefaults();
    CMorvilex_Priv& p = *m_priv;
    if (db == nullptr || topic == nullptr) {
        DeriveType();
        return 0;
    }
    char* value = nullptr;
    if (rdb_search(db, topic, "morvilex_CSB", &value) && value != nullptr)
        p.csbFile = value;
    if (!p.csbFile.empty()) {
        for (const char* name : kFlagItems)
            ReadItem(db, topic, Find(p, name));
    } else {
        if (rdb_search(db, topic, "morvilex_dotshape", &value) && value != nullptr)
            p.dotName = value;
        if (p.dotName.empty())
            ReadItem(db, topic, Find(p, "morvilex_dotnr"));
        if (p.dotNr >= 0 || !p.dotName.empty()) {
            for (const char* name : kReadOrder)
                ReadItem(db, topic, Find(p, name));
        }
    }
    DeriveType();
    return 0;
}

int CMorvilex::WriteMorvilexParameters(rdb_db* db, const char* topic)
{
    CMorvilex_Priv& p = *m_priv;
    if (p.type == kInvalid)
        return 0;
    const char* const shownTopic = topic != nullptr ? topic : "";
    auto add = [&](const char* name, const std::string& text) {
        if (rdb_add_item(db, topic, name, text.c_str(), nullptr))
            return 0;
        const std::string format = std::string("Error in rdb_add_item(<%s> <") + name + "> %s)";
        return SetError("CMorvilex::WriteMorvilexParameters", rdb_err, format.c_str(), shownTopic,
                        text.c_str());
    };
    int status = 0;
    if (p.csbFile.size() > 1) {
        status = add("morvilex_CSB", p.csbFile);
        for (const char* name : kFlagItems) {
            if (status == 0)
                status = add(name, ValueText(Find(p, name)));
        }
        return status;
    }
    if (!p.dotName.empty())
        status = add("morvilex_dotshape", p.dotName);
    for (const char* name : kWriteOrder) {
        if (status == 0)
            status = add(name, ValueText(Find(p, name)));
    }
    return status;
}

int CMorvilex::getMorvilexScreenInfo(std::string& dotCode, std::string& dotText, double& angle,
                                     double& ruling) const
{
    const CMorvilex_Priv& p = *m_priv;
    dotCode.clear();
    dotText.clear();
    angle = -1;
    ruling = -1;
    switch (p.type) {
    case kCSBFile:
        dotCode = "CSB file";
        dotText = "Morvilex CSB=" + p.csbFile;
        return 0;
    case kABMN:
    case kDynamic:
        if (p.dotNr < 0) {
            dotCode = NumberText::format("%d", p.dotNr);
            dotText = "Morvilex dot";
        } else {
            dotCode = p.dotName;
            dotText = NumberText::format("Morvilex dot %d = %s", p.dotNr, p.dotName.c_str());
        }
        if (p.type == kABMN) {
            angle = Ssb::Calculate_ScreenAngle(p.A, p.B, p.M, p.N, 90);
            ruling = Ssb::Calculate_Ruling(p.A, p.B, p.M, p.N, 4000.0);
        } else {
            angle = p.angle;
            ruling = p.ruling4000;
        }
        return 0;
    default:
        return -1;
    }
}
