// Layouts: loading from listings and pattern lists, the queries and the layout walk.
#include "Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <Colvarin/Processes.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Sample.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/Vocabulary.h>

#include "ErrorLog.h"

namespace Measure {

// ---- Iterator --------------------------------------------------------------------------------

const LayoutIterator LayoutIterator::sInvalid;

LayoutIterator::LayoutIterator() : Measure::Iterator(false)
{
}

LayoutIterator::LayoutIterator(const std::vector<PatternPage>& pages, std::size_t firstPage,
                               std::size_t endPage)
    : Measure::Iterator(true), m_pages(&pages), m_page(firstPage), m_endPage(std::min(endPage, pages.size()))
{
    if (m_page < m_endPage && !(*m_pages)[m_page].empty())
        m_patternIterator = (*m_pages)[m_page][0]->begin();
    settle();
}

void LayoutIterator::settle()
{
    while (m_page < m_endPage) {
        const PatternPage& page = (*m_pages)[m_page];
        if (m_pattern < page.size() && !m_patternIterator.end())
            return;
        if (m_pattern + 1 < page.size()) {
            ++m_pattern;
        } else {
            ++m_page;
            m_pattern = 0;
            if (m_page >= m_endPage || (*m_pages)[m_page].empty()) {
                m_patternIterator = Pattern::Iterator();
                continue;
            }
        }
        m_patternIterator = (*m_pages)[m_page][m_pattern]->begin();
    }
}

LayoutIterator& LayoutIterator::operator++()
{
    if (end())
        return *this;
    ++m_patternIterator;
    settle();
    return *this;
}

// ---- Creation and loading --------------------------------------------------------------------

std::unique_ptr<Layout> Layout::newLayout(const std::string& name, LayoutType type,
                                          std::shared_ptr<TMeasurementDataSet> data)
{
    std::unique_ptr<Layout> layout(new Layout);
    if (type == GridLayout)
        layout->loadSampleList(name, std::move(data));
    else if (type == ChartLayout)
        layout->loadPatternList(name);
    else
        return nullptr;
    return layout;
}

std::unique_ptr<Layout> Layout::newProfileLayout(const std::string& profile,
                                                 std::shared_ptr<TMeasurementDataSet> data)
{
    std::unique_ptr<Layout> layout(new Layout);
    layout->loadProfile(profile, std::move(data));
    return layout;
}

void Layout::reset()
{
    m_error = 0;
    m_layoutType = DefaultLayout;
    m_markerType = MarkerNone;
    m_showGaps = true;
    m_mirrored = false;
}

void Layout::fail(int code, const std::string& message)
{
    m_error = code;
    logError(message);
}

void Layout::loadProfile(const std::string& profile, std::shared_ptr<TMeasurementDataSet> data)
{
    loadListing(profile, true, std::move(data));
}

void Layout::loadSampleList(const std::string& name, std::shared_ptr<TMeasurementDataSet> data)
{
    loadListing(name, false, std::move(data));
}

void Layout::loadListing(const std::string& name, bool profile, std::shared_ptr<TMeasurementDataSet> data)
{
    m_pages.clear();
    m_layoutType = GridLayout;
    if (!data)
        data = std::make_shared<TMeasurementDataSet>();
    if (profile) {
        if (!TCMS_ProcDBNew(GetCMSLib(), name.c_str()))
            return fail(1, "Error creating Measure::Layout: invalid profile " + name);
    } else if (TCMS_LayoutExists(name.c_str()) == 0) {
        return fail(3, "Error creating Measure::Layout: invalid layout " + name);
    }
    TMeasurementListingOptions options = TCMS_EmptyListingOptions();
    options.positions = true;
    const int listed = profile ? TCMS_ProfileMeasurementList(name, options, data.get())
                               : TCMS_LayoutSampleList(name, options, data.get());
    if (listed != 0)
        return fail(2, std::string("Error creating Measure::Layout: could not retrieve data from ") +
                           (profile ? "profile " : "layout ") + name);
    auto pattern = std::make_shared<Pattern>(*data);
    if (pattern->error() != 0)
        return fail(4, std::string("Error creating Measure::Layout: pattern error for ") +
                           (profile ? "profile " : "layout ") + name);
    m_pages.push_back(PatternPage{pattern});
}

namespace {

// The count of a block: all its cells, or the samples that are left (unsigned arithmetic, so
// a layout that reports -1 samples fills every block).
unsigned int blockCount(int rows, int columns, unsigned int nrSamples, unsigned int consumed)
{
    const unsigned long long cells =
        static_cast<unsigned long long>(static_cast<unsigned int>(rows)) * static_cast<unsigned int>(columns);
    return static_cast<unsigned int>(std::min<unsigned long long>(cells, nrSamples - consumed));
}

// The grid offset of a block's origin, kept in range for the conversion.
unsigned int gridOffset(double origin, double pitch)
{
    const double value = origin / pitch + 0.5;
    if (!std::isfinite(value) || value < 0.0)
        return 0;
    return value >= static_cast<double>(INT_MAX) ? static_cast<unsigned int>(INT_MAX)
                                                 : static_cast<unsigned int>(value);
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

void Layout::loadPatternList(const std::string& name)
{
    m_pages.clear();
    m_layoutType = ChartLayout;
    if (TCMS_LayoutExists(name.c_str()) == 0)
        return fail(3, "Error creating Measure::Layout: invalid layout " + name);
    const unsigned int nrSamples = static_cast<unsigned int>(TCMS_LayoutGetNrSamples(name.c_str()));
    const Ostrivo::TLayoutPatternList list = TCMS_LayoutGetPatternList(name.c_str());
    if (list.empty())
        return fail(2, "Error creating Measure::Layout: error getting pattern list from layout " + name);
    const char* instrumentName = TCMS_LayoutGetSpectrophotometer(name.c_str());
    const std::string instrument = instrumentName ? instrumentName : "";
    const bool flip = TCMS_LayoutGetIsMirrored(name.c_str()) || instrument == Ostrivo::gBarbieriNameSwing;

    if (contains(name, "ECI 2002, Classic layout") || instrument == "Gretag SpectroScan") {
        const bool mirror = instrument != Ostrivo::gGretagNameIO ? flip : !flip;
        loadSpecialChart(name, list, nrSamples, mirror);
    } else {
        if (!loadGeneralChart(name, list, nrSamples, flip))
            return;
    }

    m_markerType = static_cast<MarkerType>(TCMS_LayoutGetMarkerType(name.c_str()));
    m_showGaps = TCMS_LayoutGetShowGaps(name.c_str());
    m_mirrored = flip;

    // The first block's pitches set the drawing size: a row pitch is drawn 14 units high. A row
    // pitch of 0 has no scale, so the default dimensions stay.
    if (!list[0].empty() && !list[0][0].empty()) {
        const Ostrivo::TLayoutPattern& first = list[0][0][0];
        const double columnPitch = std::fabs(first.patternWidth);
        const double rowPitch = std::fabs(first.patternHeight);
        if (columnPitch > 0.0 && rowPitch > 0.0) {
            const double s = 14.0 / rowPitch;
            m_patchDimensions.gapWidth = std::fabs(first.gapWidth) * s;
            m_patchDimensions.width = columnPitch * s - m_patchDimensions.gapWidth;
            m_patchDimensions.gapHeight = std::fabs(first.gapHeight) * s;
            m_patchDimensions.height = 14.0 - m_patchDimensions.gapHeight;
        }
    }
}

bool Layout::loadGeneralChart(const std::string& name, const Ostrivo::TLayoutPatternList& list,
                              unsigned int nrSamples, bool flip)
{
    unsigned int consumed = 0;
    for (const auto& page : list) {
        PatternPage patterns;
        unsigned int widest = 0;
        for (const auto& row : page) {
            for (const Ostrivo::TLayoutPattern& record : row) {
                const unsigned int columns = static_cast<unsigned int>(record.nx);
                widest = std::max(widest, columns);
                const unsigned int offset = flip ? widest - columns : 0;
                const unsigned int count = blockCount(record.ny, record.nx, nrSamples, consumed);
                auto pattern = std::make_shared<Pattern>(static_cast<unsigned int>(record.ny), columns, 0,
                                                         offset, flip, consumed, count);
                if (pattern->error() != 0) {
                    fail(4, "Error creating Measure::Layout: pattern error (2) for layout " + name);
                    break;
                }
                patterns.push_back(pattern);
                consumed += count;
            }
        }
        if (patterns.empty()) {
            // Ends loading at once: no markers, flags or dimensions are read.
            fail(4, "Error creating Measure::Layout: no valid patterns in layout");
            return false;
        }
        auto merged = std::make_shared<Pattern>(patterns);
        if (merged->error() != 0) {
            fail(4, "Error creating Measure::Layout: pattern merge error for layout " + name);
            return true;
        }
        if (contains(name, "rotated_"))
            merged->rotate();
        m_pages.push_back(PatternPage{merged});
    }
    return true;
}

void Layout::loadSpecialChart(const std::string& name, Ostrivo::TLayoutPatternList list,
                              unsigned int nrSamples, bool mirror)
{
    if (mirror) {
        double minX = 1000.0;
        double minY = 1000.0;
        for (auto& page : list)
            for (auto& row : page)
                for (Ostrivo::TLayoutPattern& record : row) {
                    record.patternWidth = std::fabs(record.patternWidth);
                    record.x = -record.x - record.nx * record.patternWidth;
                    minX = std::min(minX, record.x);
                    minY = std::min(minY, record.y);
                }
        for (auto& page : list)
            for (auto& row : page)
                for (Ostrivo::TLayoutPattern& record : row) {
                    record.x -= minX;
                    record.y -= minY;
                }
    }
    unsigned int consumed = 0;
    for (const auto& page : list) {
        PatternPage patterns;
        for (const auto& row : page) {
            for (const Ostrivo::TLayoutPattern& record : row) {
                const unsigned int count = blockCount(record.ny, record.nx, nrSamples, consumed);
                auto pattern = std::make_shared<Pattern>(
                    static_cast<unsigned int>(record.ny), static_cast<unsigned int>(record.nx),
                    gridOffset(record.y, record.patternHeight), gridOffset(record.x, record.patternWidth),
                    mirror, consumed, count);
                if (pattern->error() != 0) {
                    fail(4, "Error creating Measure::Layout: pattern error (1) for layout " + name);
                    break;
                }
                patterns.push_back(pattern);
                consumed += count;
            }
        }
        m_pages.push_back(patterns);
    }
}

// ---- Queries -----------------------------------------------------------------------------------

unsigned int Layout::nrRows(unsigned int page) const
{
    return page < m_pages.size() && !m_pages[page].empty() ? m_pages[page][0]->nrRows() : 0;
}

unsigned int Layout::nrColumns(unsigned int page) const
{
    return page < m_pages.size() && !m_pages[page].empty() ? m_pages[page][0]->nrColumns() : 0;
}

unsigned int Layout::sample(const Position& position, unsigned int page) const
{
    if (page >= m_pages.size())
        return Sample::invalidNr();
    for (const auto& pattern : m_pages[page]) {
        const unsigned int s = pattern->sample(position);
        if (s != Sample::invalidNr())
            return s;
    }
    return Sample::invalidNr();
}

const Position& Layout::position(unsigned int sampleNr, unsigned int* page) const
{
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        for (const auto& pattern : m_pages[p]) {
            const Position& found = pattern->position(sampleNr);
            if (found.valid()) {
                if (page)
                    *page = static_cast<unsigned int>(p);
                return found;
            }
        }
    }
    if (page)
        *page = 0;
    return Position::invalid();
}

Layout::Iterator Layout::iterator() const
{
    return Iterator(m_pages, 0, m_pages.size());
}

Layout::Iterator Layout::pageIterator(unsigned int page) const
{
    if (page >= m_pages.size())
        return Iterator::sInvalid;
    return Iterator(m_pages, page, page + 1);
}

} // namespace Measure
