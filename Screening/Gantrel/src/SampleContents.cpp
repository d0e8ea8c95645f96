// One sample of a test sheet: defaults, image information, copying, screens from and into a
// screen resource manager, descriptions, information texts and the automatic caption.
#include "SampleContents_Priv.h"

#include "FolderText.h"
#include "ImageHeaders.h"
#include "TsdItems.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/Filter.h>
#include <Dottavel/StringFormatter.h>
#include <Kovaterm/Morvilex.h>
#include <Kovaterm/ScrResMgr.h>
#include <NumberText/NumberText.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

using namespace Gantrel;
using Screening::CStringFormatter;

namespace {

constexpr double kDefaultMaxContoneResolution = 306.0;

double MaxContoneResolution()
{
    const char* text = std::getenv("KOVATERM_MAXCTRESOL_DPI");
    if (text == nullptr)
        return kDefaultMaxContoneResolution;
    const double v = NumberText::atof(text);
    // A value that is no positive number would refuse every contone image.
    return std::isfinite(v) && v > 0.0 ? v : kDefaultMaxContoneResolution;
}

// The stored name as a relative path with "/" separators; false for an absolute name or one
// that climbs out of its folder.
bool RelativeName(const std::string& name, std::string& relative)
{
    relative = name;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    if (!relative.empty() && relative[0] == '/')
        return false;
    if (relative.size() >= 2 && relative[1] == ':' &&
        ((relative[0] >= 'A' && relative[0] <= 'Z') || (relative[0] >= 'a' && relative[0] <= 'z')))
        return false;
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = relative.find('/', start);
        const std::string part = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

int KindOfName(const std::string& name)
{
    const std::size_t dot = name.find('.');
    if (name.empty() || dot == 0)
        return CSampleContents_Priv::kEmpty;
    const std::string ext = dot == std::string::npos ? name : name.substr(dot);
    if (CStringFormatter::EqualIgnoreCase(ext, ".BMP"))
        return CSampleContents_Priv::kBitmap;
    if (CStringFormatter::EqualIgnoreCase(ext, ".CT"))
        return CSampleContents_Priv::kContone;
    if (CStringFormatter::EqualIgnoreCase(ext, ".MET"))
        return CSampleContents_Priv::kPatternScript;
    return CSampleContents_Priv::kEmpty;
}

// Prints and clears an error that does not fail the operation (a header that cannot be read
// leaves the sample invalid; a screen text that cannot be made leaves the caption as it was).
void ReportAndClearError(CQN_ErrorHandler& handler)
{
    const std::string buffer = handler.GetErrorBuffer(true);
    handler.ShowInfo(1, "%s", buffer.c_str());
}

} // namespace

CSampleContents_Priv::CSampleContents_Priv(CQN_ErrorHandler* handler, const char* versionText)
    : m_handler(handler), m_perforation(handler), m_caption(handler, versionText)
{
    m_maxContoneResolution = MaxContoneResolution();
    SetDefaults();
}

CSampleContents_Priv::~CSampleContents_Priv() = default;

bool CSampleContents_Priv::IsImageWithCaption() const
{
    return (m_kind == kContone || m_kind == kBitmap || m_kind == kPatternScript) && m_caption.HasLines();
}

const char* CSampleContents_Priv::GetKindLabel() const
{
    static const char* const labels[] = {"Empty", "Text", "Contone", "Bitmap", "Pattern script"};
    return m_kind >= 0 && m_kind <= 4 ? labels[m_kind] : labels[0];
}

int CSampleContents_Priv::SetDefaults()
{
    m_caption.ClearLines();
    m_perforation.SetDefaults();
    LoadImageInfo(nullptr, nullptr, false, 4000.0, -1);
    m_tilingFlags = 0;
    m_scaleH = m_scaleV = 1.0;
    m_mirrorH = m_mirrorV = 0;
    m_bound = Bound();
    m_boundType = 2;
    m_includeABSInfo = 0;
    m_staggerRatio = 0.0;
    m_sortedIndex = 0;
    m_caption.TextCaptionInfo_SetDefaults();
    m_basic.SetDefaults();
    m_perforation.SetDefaults();
    return 0;
}

int CSampleContents_Priv::LoadImageInfo(const char* folder, const char* name, bool checkResolution, double resolution,
                                        int includeABSInfo)
{
    m_imageName.clear();
    m_imageFolder.clear();
    m_imagePath.clear();
    if (includeABSInfo >= 0)
        m_includeABSInfo = includeABSInfo;
    if (name != nullptr && *name != '\0')
        m_imageName = name;
    m_imageFolder = TrimmedFolder(folder);
    std::string relative;
    const bool inside = RelativeName(m_imageName, relative);
    m_imagePath = m_imageFolder.empty() ? relative : m_imageFolder + "/" + relative;

    m_kind = KindOfName(m_imageName);
    if (m_kind == kEmpty && m_caption.HasLines())
        m_kind = kText;
    m_imageResolution = -1.0;
    m_contoneLevel = 0;
    m_width = m_height = 0;
    m_valid = 0;
    m_patternDescription.clear();
    if (resolution <= 0.0)
        resolution = 4000.0;

    switch (m_kind) {
    case kText:
    case kEmpty:
        m_valid = 1;
        break;
    case kContone: {
        if (!inside)
            break;
        CtHeader header;
        if (GetCTImageInfo(*m_handler, m_imagePath, header) != 0) {
            ReportAndClearError(*m_handler);
            break;
        }
        m_contoneLevel = header.level;
        m_width = header.columns;
        m_height = header.rows;
        m_imageResolution = header.resolution;
        if (checkResolution && m_imageResolution > m_maxContoneResolution)
            return m_handler->SetError("CSampleContents_Priv::LoadImageInfo", -1,
                                       "Invalid CT <%s>: resolution %.0fDPI, maximum %.0fDPI", m_imageName.c_str(),
                                       m_imageResolution, m_maxContoneResolution);
        m_valid = 1;
        break;
    }
    case kBitmap:
        if (!inside)
            break;
        if (GetBMPFileImageInfo(*m_handler, m_imagePath, m_width, m_height) != 0) {
            ReportAndClearError(*m_handler);
            break;
        }
        m_valid = 1;
        break;
    case kPatternScript: {
        m_imageResolution = resolution;
        if (!inside)
            break;
        MetScript script;
        if (GetMETAFileImageInfo(*m_handler, m_imagePath, resolution, script, m_width, m_height,
                                 m_patternDescription) != 0) {
            ReportAndClearError(*m_handler);
            break;
        }
        m_valid = 1;
        break;
    }
    default:
        break;
    }
    // A name that leaves the data-in folder never names a usable image.
    if (!inside)
        m_valid = 0;
    if (includeABSInfo < 0)
        m_includeABSInfo = (m_kind == kText || m_kind == kEmpty) ? 0 : 1;
    return 0;
}

int CSampleContents_Priv::CopySampleParams(const CSampleContents_Priv* source, const char* folder, double resolution)
{
    const char* where = "CSampleContents_Priv::CopySampleParams";
    if (source == nullptr)
        return m_handler->SetError(where, -1, "Invalid source sample");
    if (SetDefaults() != 0)
        return m_handler->AppendError(where, 0, "Error in SetDefaults()");
    m_caption.CopyTextCaption(source->m_caption);
    if (LoadImageInfo(folder, source->m_imageName.c_str(), false, resolution, source->m_includeABSInfo) != 0)
        return m_handler->AppendError(where, 0, "Error in LoadImageInfo()");
    m_basic = source->m_basic;
    m_curve = source->m_curve;
    m_perforation.SetPatternParams(source->m_perforation.GetPerforatedFlag(), source->m_perforation.GetMorvilex(),
                                   source->m_perforation.GetEffectGroup());
    m_scaleH = source->m_scaleH;
    m_scaleV = source->m_scaleV;
    m_mirrorH = source->m_mirrorH;
    m_mirrorV = source->m_mirrorV;
    m_boundType = source->m_boundType;
    m_bound = source->m_bound;
    return 0;
}

int CSampleContents_Priv::SetBasicParams(ScrResMgr* manager, double angle, double ruling)
{
    const char* where = "CSampleContents_Priv::SetBasicParams";
    if (manager == nullptr)
        return m_handler->SetError(where, -1, "ScrResMgr pointer empty");
    const screntry* entry = manager->GetScrEntry(angle, ruling, nullptr, nullptr, nullptr);
    if (entry == nullptr)
        return m_handler->SetError(where, -2, "Error in pScrResMgr->GetScrEntry(%.0f, %.0f)", angle, ruling);
    m_basic.SetBasicParams(manager->GetOriginalDot(), manager->GetOriginalDotName(), entry->nominalAngle,
                           entry->nominalRuling, entry->reverse, entry->shift, entry->swap, 0, 0, -1);
    return 0;
}

// Steps shared by both loaders: the manager in its normal view, without effects and cell, then
// with the sample's pattern when it is perforated.
int CSampleContents_Priv::PatternIntoManager(ScrResMgr* manager, const char* where)
{
    if (manager == nullptr)
        return m_handler->SetError(where, -1, "Invalid ScrResMgr handle");
    manager->SetCustomscreenViewMode(0);
    manager->getEffectGroup().InvalidateAllEffects();
    manager->InvalidateMorvilex();
    if (m_perforation.IsPerforated()) {
        if (manager->SetEffectGroup(m_perforation.GetEffectGroup()) != 0 ||
            manager->SetMorvilexProperties(m_perforation.GetMorvilex()) != 0)
            return m_handler->SetError(where, manager->ErrorHandler(), 0);
    }
    return 0;
}

int CSampleContents_Priv::SampleParamsToScrResMgr(ScrResMgr* manager, screntry& entry, double resolution)
{
    const char* where = "CSampleContents_Priv::SampleParamsToScrResMgr";
    if (PatternIntoManager(manager, where) != 0)
        return m_handler->GetErrorNr();
    const int res = static_cast<int>(std::lround(resolution));
    const int loaded = manager->Load_ClassicScreenSpecs_FromDatabase(m_basic.dot, res, "def");
    if (loaded != 0) {
        m_handler->SetError(where, manager->ErrorHandler(), 0);
        const std::string text = NumberText::format("Screen used in sample not installed: dot=%s", m_basic.dot);
        return m_handler->AppendError(where, loaded, text.c_str());
    }
    CFilter filter(manager->GetOutputFilter());
    if (filter.IsFilteredOut(m_basic.angle, m_basic.ruling)) {
        if (filter.IsFilteredOut(m_basic.angle, -1.0))
            filter.SetFilter(true, true, -1.0, -1.0);
        else
            filter.SetFilterRulings(-1.0, -1.0);
    }
    if (manager->ApplyScreenFilter(&filter) != 0) {
        m_handler->SetError(where, manager->ErrorHandler(), 0);
        return m_handler->AppendError(where, 0, "Error in pScrResMgr->ApplyScreenFilter()");
    }
    screntry* found = manager->GetScrEntry(m_basic.angle, m_basic.ruling, nullptr, nullptr, nullptr);
    if (found == nullptr)
        return m_handler->SetError(where, -2, "Invalid screen entry for angle=%.0fo or ruling=%.0fLPI", m_basic.angle,
                                   m_basic.ruling);
    if (manager->GetPatternParams(found, resolution) != 0) {
        m_handler->SetError(where, manager->ErrorHandler(), 0);
        return m_handler->AppendError(where, 0, "Error in pScrResMgr->GetPatternParams()");
    }
    entry = *found;
    return 0;
}

int CSampleContents_Priv::SampleParamsToScrResMgr_singleEntry(ScrResMgr* manager, screntry& entry, double resolution)
{
    const char* where = "CSampleContents_Priv::SampleParamsToScrResMgr_singleEntry";
    if (PatternIntoManager(manager, where) != 0)
        return m_handler->GetErrorNr();
    const int res = static_cast<int>(std::lround(resolution));
    const int loaded = manager->Load_ClassicScreenSpecs_FromDatabase_singlescreen(entry, m_basic.dot, res, "def",
                                                                                m_basic.angle, m_basic.ruling);
    if (loaded != 0) {
        m_handler->SetError(where, manager->ErrorHandler(), 0);
        const std::string text = NumberText::format("Invalid Screen Settings In sample: dot=%s", m_basic.dot);
        return m_handler->AppendError(where, loaded, text.c_str());
    }
    if (manager->GetPatternParams(&entry, resolution) != 0) {
        m_handler->SetError(where, manager->ErrorHandler(), 0);
        return m_handler->AppendError(where, 0, "Error in pScrResMgr->GetPatternParams()");
    }
    return 0;
}

int CSampleContents_Priv::SetPatternParams(ScrResMgr* manager)
{
    if (manager == nullptr)
        return m_handler->SetError("CSampleContents_Priv::SetPatternParams", -1, "ScrResMgr pointer empty");
    m_perforation.SetDefaults();
    m_perforation.SetPatternParams(1, manager->GetMorvilexProperties(), &manager->getEffectGroup());
    return 0;
}

int CSampleContents_Priv::GetToneRange(double& low, double& high) const
{
    low = high = -1.0;
    if (m_imageName.size() <= 10)
        return 0;
    const std::size_t at = m_imageName.find("tonerange_");
    if (at == std::string::npos)
        return 0;
    int a = 0;
    int b = 0;
    if (std::sscanf(m_imageName.c_str() + at, "tonerange_%d_%d", &a, &b) != 2 || a < 0 || a >= b)
        return 0;
    low = a < 101 ? a / 100.0 : a / 1000.0;
    high = b < 101 ? b / 100.0 : b / 1000.0;
    return 1;
}

int CSampleContents_Priv::AutoTextCurveLines(int flags, std::string& text) const
{
    constexpr int kNoCorvane = 16;
    constexpr int kCorvaneOnlyBump = 128;
    double low = 0.0;
    double high = 0.0;
    if (GetToneRange(low, high)) {
        if (flags & kNoCorvane)
            return 0;
        text += NumberText::format("\nToneRange: %.0f%% to %.0f%%", low * 100.0, high * 100.0);
        return 1;
    }
    if (!m_curve.defined)
        return 0;
    if (flags & kCorvaneOnlyBump) {
        text += NumberText::format("\nBump: %.1f%%", m_curve.minimum * 100.0);
        return 1;
    }
    if (flags & kNoCorvane)
        return 0;
    text += "\n" + m_curve.toString();
    return 1;
}

int CSampleContents_Priv::updateAutoText(int flags, const char* rulingUnit, double resolution)
{
    m_caption.SetAutoScreenInfoFlags(flags);
    if (flags < 0)
        return 0;
    std::string text;
    int lines = 0;
    if (m_kind == kContone) {
        const char* where = "CSampleContents_Priv::updateAutoText";
        std::unique_ptr<ScrResMgr> manager(new (std::nothrow) ScrResMgr(m_handler));
        if (!manager) {
            std::fputs(NumberText::format("%s:%s", where, "Could not create ScrResMgr instance").c_str(), stdout);
            return -1;
        }
        screntry entry;
        ResetScrEntry(entry);
        if (SampleParamsToScrResMgr_singleEntry(manager.get(), entry, resolution) != 0) {
            ReportAndClearError(*m_handler);
            return 0;
        }
        lines = manager->getScreenInfo(&entry, resolution, rulingUnit != nullptr ? rulingUnit : "", flags, text);
        if (lines < 0) {
            m_handler->SetError(where, manager->ErrorHandler(), 0);
            ReportAndClearError(*m_handler);
            return 0;
        }
        lines += AutoTextCurveLines(flags, text);
    }
    if (m_kind == kPatternScript) {
        MetScript script;
        int w = 0;
        int h = 0;
        std::string description;
        if (GetMETAFileImageInfo(*m_handler, m_imagePath, resolution, script, w, h, description) != 0) {
            text = "No Valid MetaFile\n";
            ReportAndClearError(*m_handler);
            lines = 1;
        } else {
            SetMetMiddleValues(script, m_basic.angle, m_basic.ruling, resolution, m_perforation.GetEffectGroup_ToModify());
            lines = GetMETAShortImageInfo(script, text);
        }
    }
    m_caption.AddText(text, true, true);
    return lines;
}

int CSampleContents_Priv::SetImageBound_mm(double left, double right, double bottom, double top)
{
    m_bound.left = left;
    m_bound.right = right;
    m_bound.bottom = bottom;
    m_bound.top = top;
    m_bound.flag = 1;
    return 0;
}

void CSampleContents_Priv::ClearCaptionAndPattern()
{
    m_caption.ClearLines();
    m_perforation.SetDefaults();
}

void CSampleContents_Priv::GetImageSize(double resolution, int* widthPx, int* heightPx, double* widthMm,
                                        double* heightMm) const
{
    if (widthPx != nullptr)
        *widthPx = m_width;
    if (heightPx != nullptr)
        *heightPx = m_height;
    double res = m_imageResolution > 0.0 ? m_imageResolution : resolution;
    if (res <= 0.0)
        res = 1.0;
    if (widthMm != nullptr)
        *widthMm = m_width * 25.4 / res;
    if (heightMm != nullptr)
        *heightMm = m_height * 25.4 / res;
}

void CSampleContents_Priv::GetDescription(double resolution, std::string& text, const char* unit) const
{
    text.clear();
    if (!m_valid) {
        CStringFormatter::Format(text, "Invalid pattern: %s", m_imagePath.c_str());
        return;
    }
    int w = 0;
    int h = 0;
    double wmm = 0.0;
    double hmm = 0.0;
    GetImageSize(resolution, &w, &h, &wmm, &hmm);
    static const struct {
        const char* name;
        double divisor;
    } units[] = {{"m", 1000.0}, {"cm", 10.0}, {"mm", 1.0}, {"inch", 25.4}, {"mil", 0.0254}};
    std::string unitText = "mm";
    for (const auto& u : units)
        if (unit != nullptr && CStringFormatter::EqualIgnoreCase(unit, u.name)) {
            unitText = u.name;
            wmm /= u.divisor;
            hmm /= u.divisor;
            break;
        }
    const char* un = unitText.c_str();
    switch (m_kind) {
    case kContone:
        if (m_imageResolution > m_maxContoneResolution)
            CStringFormatter::Format(text, "Level %d %s, illegal resolution %.0fDPI, maximum: %.0fDPI !", m_contoneLevel,
                                     GetKindLabel(), m_imageResolution, m_maxContoneResolution);
        else
            CStringFormatter::Format(text, "Level %d %s\nCT size: %.1f x %.1f %s, %.0fDPI\nOutput size: %.1f x %.1f %s",
                                     m_contoneLevel, GetKindLabel(), wmm, hmm, un, m_imageResolution, wmm * m_scaleH,
                                     hmm * m_scaleV, un);
        break;
    case kBitmap:
        CStringFormatter::Format(text, "Tiled Pattern\nTile size: %d x %d pix (%.1f x %.1f %s)\nOutput size: %.1f x %.1f %s",
                                 w, h, wmm, hmm, un, wmm * m_scaleH, hmm * m_scaleV, un);
        break;
    case kPatternScript:
        text = m_patternDescription;
        break;
    default:
        break;
    }
}

int CSampleContents_Priv::GetInfoText(const char* prefix, double resolution, std::string& text)
{
    const char* p = prefix != nullptr ? prefix : "";
    const int debug = m_handler->GetDebugLevel();
    text.clear();
    int lines = 0;
    auto add = [&](const std::string& line, int count) {
        text += line;
        lines += count;
    };
    if (debug > 1) {
        add(NumberText::format("%s img fname full path:\n%s\t%s\n", p, p, m_imagePath.c_str()), 1);
        add(NumberText::format("%s scale H:\t%.3f \n", p, m_scaleH), 1);
        add(NumberText::format("%s scale V:\t%.3f \n", p, m_scaleV), 1);
    }
    add(NumberText::format("%s DotShape:\t%s \n", p, m_basic.dot), 1);
    add(NumberText::format("%s Angle:\t%.0f\xB0\n", p, m_basic.angle), 1);
    add(NumberText::format("%s Ruling:\t%.0f LPI at %.0f ppi (%.0f LPI at 4000 ppi)\n", p,
                           m_basic.ruling * resolution / 4000.0, resolution, m_basic.ruling),
        1);
    if (debug > 1) {
        add(NumberText::format("%s flags:\n", p), 1);
        add(NumberText::format("%s\t shift flag:\t%d \n", p, m_basic.shiftFlag), 1);
        add(NumberText::format("%s\t Swapchaindir flag:\t%d \n", p, m_basic.swapChainDirFlag), 1);
        add(NumberText::format("%s\t Angle rev flag:\t%d \n", p, m_basic.angleRevFlag), 1);
        add(NumberText::format("%s\t Hreg:\t%d \n", p, m_basic.horizontalRegistration), 1);
        add(NumberText::format("%s\t Vreg:\t%d \n", p, m_basic.verticalRegistration), 1);
        add(NumberText::format("%s\t intens resol:\t%d \n", p, m_basic.intensityResolution), 1);
    }
    add(NumberText::format("%s Image:\n%s\t%s\n", p, p, m_imagePath.c_str()), 1);
    if (m_kind == kPatternScript) {
        add(NumberText::format("%s WDV MET file info:\n", p), 1);
        MetScript script;
        CQN_ErrorHandler local("GANTREL", m_handler);
        if (LoadMetaFileInfo(local, m_imagePath, script) == 0) {
            SetMetMiddleValues(script, m_basic.angle, m_basic.ruling, resolution, m_perforation.GetEffectGroup_ToModify());
            std::string own;
            const std::string inner = std::string(p) + "\t";
            lines += GetMETAExtendedImageInfo(script, debug, inner.c_str(), own);
            text += own;
        } else {
            add(NumberText::format("%s\nNo Valid MetaFile\n", p), 2);
        }
    }
    const CMorvilex* cell = m_perforation.GetMorvilex();
    if (cell != nullptr && cell->HasValidProperties()) {
        add(NumberText::format("%s Morvilex Screen:\n", p), 1);
        if (cell->GetMorvilexType() == CMorvilex::kCSBFile) {
            add(NumberText::format("%s\t CSB file:\t%s \n", p, cell->GetCSBFileName()), 1);
        } else {
            add(NumberText::format("%s\t Dot name:\t%s \n", p, cell->GetDotName()), 1);
            add(NumberText::format("%s\t Dot nr:\t%d \n", p, cell->GetDotNr()), 1);
            if (cell->GetMorvilexType() == CMorvilex::kABMN) {
                int a = 0, b = 0, m = 0, n = 0;
                int reverse = 0, shift = 0, swap = 0;
                cell->GetCellProps(a, b, m, n);
                cell->GetCellFlags(reverse, shift, swap);
                add(NumberText::format("%s\t A,B,M,N:\t%d %d %d %d \n", p, a, b, m, n), 1);
                add(NumberText::format("%s\t flag rev, shift, swap:\t%d %d %d\n", p, reverse, shift, swap), 1);
            } else {
                add(NumberText::format("%s\t Angle:\t%.1f \n", p, cell->GetAngle_deg()), 1);
                add(NumberText::format("%s\t Angle convention:\t%d \n", p, cell->GetAngleConvention()), 1);
                add(NumberText::format("%s\t Accuracy:\t%d \n", p, cell->GetAccuracy()), 1);
                add(NumberText::format("%s\t Ruling:\t%.1f \n", p, cell->GetRuling_4000PPI()), 1);
                add(NumberText::format("%s\t Max screensize:\t%d \n", p, cell->GetMaxScreenSize()), 1);
                add(NumberText::format("%s\t Max nrdots:\t%d \n", p, cell->GetMaxNrDots()), 1);
            }
        }
        const ShapeOptions& shape = cell->GetShapeOptions();
        add(NumberText::format("%s\t Center scheme:\t%d \n", p, cell->GetCenterScheme()), 1);
        add(NumberText::format("%s\t Fill method:\t%d \n", p, cell->GetFillMethod()), 1);
        add(NumberText::format("%s\t Maxlevel:\t%d \n", p, cell->GetMaxLevel()), 1);
        add(NumberText::format("%s\t Seamless pixels:\t%d \n", p, cell->GetSeamlessPixels()), 1);
        add(NumberText::format("%s\t Shape options: xaa:\t%.2f \n", p, shape.xaa), 1);
        add(NumberText::format("%s\t Shape options: excen:\t%.2f \n", p, shape.excen), 1);
        add(NumberText::format("%s\t Shape options: power:\t%d \n", p, shape.power), 1);
        add(NumberText::format("%s\t Shape options: pp:\t%d \n", p, shape.pp), 1);
        add(NumberText::format("%s\t Shape options: crit-hei-fct:\t%.2f \n", p, shape.criticalheight_factor), 1);
    }
    if (m_perforation.IsPerforated()) {
        add(NumberText::format("\n%sCustom Screen Settings:\n", p), 2);
        std::string own;
        lines += m_perforation.GetEffectGroup_ToModify()->GetScreenEffectsInfo("", resolution, 512, own);
        text += own + "\n";
    }
    if (m_curve.defined) {
        add(NumberText::format("%s Intensity Compensation - Corvane Enabled \n", p), 1);
        add(NumberText::format("%s\t %s\n", p, m_curve.toString().c_str()), 1);
    }
    if (debug >= 1) {
        static const char* const fits[] = {"CROPPED\n", "SCALED\n", "PROP. SCALED\n"};
        add(NumberText::format("%s Image Rectangle Bound \n", p), 1);
        add(NumberText::format("%s\t Bound Fit Type:\t%s", p, m_boundType >= 0 && m_boundType <= 2 ? fits[m_boundType] : "\n"), 1);
        add(NumberText::format("%s\t Bound left,right (mm):\t%.1f,%.1f \n", p, m_bound.left, m_bound.right), 1);
        add(NumberText::format("%s\t Bound bottom,top (mm):\t%.1f,%.1f \n", p, m_bound.bottom, m_bound.top), 1);
        add(NumberText::format("%s\t Mirror Horizontal:\t%d \n", p, m_mirrorH), 1);
        add(NumberText::format("%s\t Mirror Vertical:\t%d \n", p, m_mirrorV), 1);
        add(NumberText::format("%s\t scale H:\t%.3f \n", p, m_scaleH), 1);
        add(NumberText::format("%s\t scale V:\t%.3f \n", p, m_scaleV), 1);
    }
    if (debug > 1)
        m_caption.Dump(p, 2540.0);
    return lines;
}
