// A model's arrangement of its samples: pages of patterns, built from a profile's or a stored
// layout's sample listing or from a stored layout's pattern list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Ivrolek/LayoutTypes.h>
#include <Ivrolek/Values.h>

#include <Ostrivo/TLayoutPattern.h>

#include "Pattern.h"

namespace Measure {

using PatternPage = std::vector<std::shared_ptr<Pattern>>;

// Walks pages from a first to an end page, the patterns of each page in order and each
// pattern's samples in ascending number; patterns without samples are skipped.
class LayoutIterator final : public Measure::Iterator {
public:
    // Not valid; walks nothing.
    LayoutIterator();
    LayoutIterator(const std::vector<PatternPage>& pages, std::size_t firstPage, std::size_t endPage);
    LayoutIterator(const LayoutIterator& other) = default;
    LayoutIterator& operator=(const LayoutIterator& other) = default;
    ~LayoutIterator() = default;

    bool end() const override { return m_page >= m_endPage; }
    LayoutIterator& operator++();
    unsigned int sampleNr() const { return m_patternIterator.sampleNr(); }
    const Position& position() const { return m_patternIterator.position(); }

    static const LayoutIterator sInvalid;

private:
    // Moves to the first sample at or after the current pattern.
    void settle();

    const std::vector<PatternPage>* m_pages = nullptr;
    std::size_t m_page = 0;
    std::size_t m_endPage = 0;
    std::size_t m_pattern = 0;
    Pattern::Iterator m_patternIterator;
};

class Layout {
public:
    using Iterator = LayoutIterator;

    // A layout of type 1 (from the sample listing, data may be null) or 2 (from the pattern
    // list); null for other types. A layout that fails to load is returned with its error.
    static std::unique_ptr<Layout> newLayout(const std::string& name, LayoutType type,
                                             std::shared_ptr<TMeasurementDataSet> data);
    static std::unique_ptr<Layout> newProfileLayout(const std::string& profile,
                                                    std::shared_ptr<TMeasurementDataSet> data);

    void reset();
    void loadProfile(const std::string& profile, std::shared_ptr<TMeasurementDataSet> data);
    void loadSampleList(const std::string& name, std::shared_ptr<TMeasurementDataSet> data);
    void loadPatternList(const std::string& name);

    int error() const { return m_error; }
    LayoutType layoutType() const { return m_layoutType; }
    MarkerType markerType() const { return m_markerType; }
    const PatchDimensions& patchDimensions() const { return m_patchDimensions; }
    bool showGaps() const { return m_showGaps; }
    bool mirrored() const { return m_mirrored; }

    unsigned int nrPages() const { return static_cast<unsigned int>(m_pages.size()); }
    unsigned int nrRows(unsigned int page) const;
    unsigned int nrColumns(unsigned int page) const;
    unsigned int sample(const Position& position, unsigned int page) const;
    const Position& position(unsigned int sampleNr, unsigned int* page) const;
    Iterator iterator() const;
    Iterator pageIterator(unsigned int page) const;

    const std::vector<PatternPage>& pages() const { return m_pages; }

private:
    void fail(int code, const std::string& message);
    void loadListing(const std::string& name, bool profile, std::shared_ptr<TMeasurementDataSet> data);
    // False when loading ends at once (a page without patterns).
    bool loadGeneralChart(const std::string& name, const Ostrivo::TLayoutPatternList& list,
                          unsigned int nrSamples, bool flip);
    void loadSpecialChart(const std::string& name, Ostrivo::TLayoutPatternList list, unsigned int nrSamples,
                          bool mirror);

    int m_error = 0;
    LayoutType m_layoutType = DefaultLayout;
    MarkerType m_markerType = MarkerNone;
    PatchDimensions m_patchDimensions;
    bool m_showGaps = true;
    bool m_mirrored = false;
    std::vector<PatternPage> m_pages;
};

} // namespace Measure
