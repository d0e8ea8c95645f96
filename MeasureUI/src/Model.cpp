// The measurement model: construction from a profile or a layout, queries, measurement edits
// and the iterator.
#include "Ivrolek/Model.h"

#include <mutex>

#include <QMetaObject>
#include <QThread>

#include <Colvarin/Processes.h>
#include <Ivrolek/Library.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasurementListing.h>

#include "ErrorLog.h"
#include "Layout.h"
#include "MonitorProcess.h"

namespace Measure {
namespace {

std::mutex& monitorMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& monitorName()
{
    static std::string name = "calibrator";
    return name;
}

const PatchDimensions kDefaultDimensions;

} // namespace

// ---- Iterator --------------------------------------------------------------------------------

Model::Iterator::Iterator() : Measure::Iterator(false)
{
}

Model::Iterator::Iterator(std::vector<Sample>::iterator samples, const LayoutIterator* layoutIterator)
    : Measure::Iterator(true), m_samples(samples), m_layoutIterator(new LayoutIterator(*layoutIterator))
{
}

Model::Iterator::Iterator(const Iterator& other)
    : Measure::Iterator(other), m_samples(other.m_samples),
      m_layoutIterator(other.m_layoutIterator ? new LayoutIterator(*other.m_layoutIterator) : nullptr)
{
}

Model::Iterator& Model::Iterator::operator=(const Iterator& other)
{
    if (this == &other)
        return *this;
    Measure::Iterator::operator=(other);
    m_samples = other.m_samples;
    m_layoutIterator.reset(other.m_layoutIterator ? new LayoutIterator(*other.m_layoutIterator) : nullptr);
    return *this;
}

Model::Iterator::~Iterator() = default;

Model::Iterator& Model::Iterator::operator++()
{
    if (m_layoutIterator)
        ++*m_layoutIterator;
    return *this;
}

bool Model::Iterator::end() const
{
    return !m_layoutIterator || m_layoutIterator->end();
}
unsigned int Model::Iterator::sampleNr() const
{
    return m_layoutIterator->sampleNr();
}
const Sample& Model::Iterator::sample() const
{
    return m_samples[sampleNr()];
}
Sample& Model::Iterator::sampleNC() const
{
    return m_samples[sampleNr()];
}
const Position& Model::Iterator::position() const
{
    return m_layoutIterator->position();
}

// ---- Construction ------------------------------------------------------------------------------

void Model::init()
{
    m_error = NoError;
    m_defaultLayoutType = static_cast<LayoutType>(-1);
    m_inkSet = TCMS::kInkSetNone;
    m_measureMode = Ostrivo::MIFMeasurementModeScan;
}

std::shared_ptr<Model> Model::newFromProfile(std::string profile)
{
    return std::shared_ptr<Model>(new Model(std::move(profile)));
}

std::shared_ptr<Model> Model::newFromLayout(std::string layout, std::string layoutProfile)
{
    return std::shared_ptr<Model>(new Model(std::move(layout), std::move(layoutProfile)));
}

bool Model::keepLayout(std::unique_ptr<Layout> layout)
{
    if (!layout || layout->error() != 0)
        return false;
    const LayoutType type = layout->layoutType();
    if (m_layouts.count(type))
        return false;
    m_layouts[type] = layout.release();
    return true;
}

namespace {
TMeasurementListingOptions sampleListingOptions()
{
    TMeasurementListingOptions options = TCMS_EmptyListingOptions();
    options.deviceCoordinates = options.rgb = options.lab = true;
    options.monitorProfile = Model::monitorProfile();
    return options;
}
} // namespace

Model::Model(std::string profile)
{
    init();
    const TProcPtr process = TCMS_ProcDBNew(GetCMSLib(), profile.c_str());
    if (!process) {
        logError("Error creating Measure::Model: invalid profile " + profile);
        m_error = InvalidProfile;
        return;
    }
    m_inkSet = static_cast<TCMS::InkSet>(TCMS_ProcGetInkSet(process));
    auto data = std::make_shared<TMeasurementDataSet>();
    if (TCMS_ProfileMeasurementList(profile, sampleListingOptions(), data.get()) != 0) {
        logError("Error creating Measure::Model: couldn't retrieve data from profile " + profile);
        m_error = DataRetrievalError;
        return;
    }
    if (loadSamples(ProfileReference, *data) != 0) {
        logError("Error creating Measure::Model: couldn't load data from profile " + profile);
        m_error = DataLoadError;
        return;
    }
    std::unique_ptr<Layout> grid = Layout::newProfileLayout(profile, data);
    if (grid->error() != 0) {
        logError("Error creating Measure::Model for profile " + profile + ": layout error");
        m_error = LayoutError;
        return;
    }
    keepLayout(std::move(grid));
    m_defaultLayoutType = GridLayout;
    const char* chart = TCMS_ProcGetChartName(process);
    if (chart && *chart)
        keepLayout(Layout::newLayout(chart, ChartLayout, nullptr));
}

Model::Model(std::string layout, std::string layoutProfile)
{
    init();
    m_inkSet = static_cast<TCMS::InkSet>(TCMS_LayoutGetInkSet(layout.c_str()));
    auto data = std::make_shared<TMeasurementDataSet>();
    if (TCMS_LayoutExists(layout.c_str()) == 0) {
        logError("Error creating Measure::Model: invalid layout " + layout);
        m_error = InvalidLayout;
        return;
    }
    TMeasurementListingOptions options = sampleListingOptions();
    options.referenceProcess = layoutProfile;
    if (TCMS_LayoutSampleList(layout, options, data.get()) != 0) {
        logError("Error creating Measure::Model: couldn't retrieve data from layout " + layout);
        m_error = DataRetrievalError;
        return;
    }
    if (loadSamples(LayoutReference, *data) != 0) {
        logError("Error creating Measure::Model: couldn't load data from layout " + layout);
        m_error = DataLoadError;
        return;
    }
    m_defaultLayoutType = ChartLayout;
    if (!keepLayout(Layout::newLayout(layout, ChartLayout, nullptr)))
        m_defaultLayoutType = GridLayout;
    keepLayout(Layout::newLayout(layout, GridLayout, data));
    if (m_layouts.empty()) {
        logError("Error creating Measure::Model for layout " + layout + ": layout error");
        m_error = LayoutError;
    }
}

Model::~Model()
{
    for (auto& entry : m_layouts)
        delete entry.second;
    m_layouts.clear();
}

int Model::loadSamples(MeasurementType type, const TMeasurementDataSet& data)
{
    if (data.deviceCoordinates.empty()) {
        logError("Error in Measure::Model::loadSamples() - invalid data set");
        return -1;
    }
    QWriteLocker lock(&m_lock);
    m_samples.assign(data.deviceCoordinates.size(), Sample());
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        if (i >= data.lab.size() || i >= data.rgb.size()) {
            logError("Error in Measure::Model::loadSamples() - inconsistent data set");
            return -1;
        }
        m_samples[i].setDeviceCoordinates(data.deviceCoordinates[i]);
        const auto& lab = data.lab[i];
        const auto& rgb = data.rgb[i];
        m_samples[i].addMeasurement(
            type, Measurement(RGBValue(rgb[0], rgb[1], rgb[2]), LabValue(lab[0], lab[1], lab[2])));
    }
    return 0;
}

// ---- Monitor profile ---------------------------------------------------------------------------

std::string Model::monitorProfile()
{
    std::lock_guard<std::mutex> lock(monitorMutex());
    return monitorName();
}

void Model::setMonitorProfile(std::string name)
{
    if (!reopenMonitorProcess(GetCMSLib(), name))
        return;
    std::lock_guard<std::mutex> lock(monitorMutex());
    monitorName() = std::move(name);
}

// ---- Layout queries ----------------------------------------------------------------------------

const Layout* Model::layout(LayoutType type) const
{
    const auto exact = m_layouts.find(type);
    if (exact != m_layouts.end())
        return exact->second;
    if (type != DefaultLayout)
        return nullptr;
    const auto preferred = m_layouts.find(m_defaultLayoutType);
    if (preferred != m_layouts.end())
        return preferred->second;
    return m_layouts.empty() ? nullptr : m_layouts.begin()->second;
}

bool Model::hasLayoutType(LayoutType type) const
{
    return m_layouts.count(type) != 0;
}

#define MEASURE_LAYOUT_QUERY(fallback, expression)                                                           \
    const Layout* l = m_error == NoError ? layout(type) : nullptr;                                           \
    return l ? (expression) : (fallback)

MarkerType Model::layoutMarkerType(LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(MarkerNone, l->markerType());
}
bool Model::showGaps(LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(true, l->showGaps());
}
bool Model::mirrored(LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(false, l->mirrored());
}
unsigned int Model::nrPages(LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(0u, l->nrPages());
}
unsigned int Model::nrRows(LayoutType type, unsigned int page) const
{
    MEASURE_LAYOUT_QUERY(0u, l->nrRows(page));
}
unsigned int Model::nrColumns(LayoutType type, unsigned int page) const
{
    MEASURE_LAYOUT_QUERY(0u, l->nrColumns(page));
}
unsigned int Model::sample(const Position& position, unsigned int page, LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(0u, l->sample(position, page));
}
const Position& Model::position(unsigned int sampleNr, LayoutType type, unsigned int* page) const
{
    MEASURE_LAYOUT_QUERY(Position::invalid(), l->position(sampleNr, page));
}
const PatchDimensions& Model::patchDimensions(LayoutType type) const
{
    MEASURE_LAYOUT_QUERY(kDefaultDimensions, l->patchDimensions());
}

#undef MEASURE_LAYOUT_QUERY

// ---- Samples -----------------------------------------------------------------------------------

unsigned int Model::nrSamples(unsigned int page, LayoutType type) const
{
    const Layout* l = m_error == NoError ? layout(type) : nullptr;
    if (!l)
        return 0;
    if (l->nrPages() == 1)
        return nrSamples();
    if (page >= l->nrPages())
        return 0;
    unsigned int count = 0;
    for (Layout::Iterator it = l->pageIterator(page); !it.end(); ++it)
        ++count;
    return count;
}

const Sample& Model::sample(unsigned int sampleNr) const
{
    return sampleNr < m_samples.size() ? m_samples[sampleNr] : Sample::invalidSample();
}

unsigned int Model::sampleNr(const Sample& sample) const
{
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        if (m_samples[i].deviceCoordinatesMatch(sample))
            return static_cast<unsigned int>(i);
    return Sample::invalidNr();
}

std::vector<unsigned int> Model::sampleNrs(const Sample& sample) const
{
    std::vector<unsigned int> numbers;
    for (std::size_t i = 0; i < m_samples.size(); ++i)
        if (m_samples[i].deviceCoordinatesMatch(sample))
            numbers.push_back(static_cast<unsigned int>(i));
    return numbers;
}

Model::Iterator Model::iterator(LayoutType type) const
{
    const Layout* l = layout(type);
    if (!l)
        return Iterator();
    const Layout::Iterator walk = l->iterator();
    if (!walk.valid())
        return Iterator();
    return Iterator(const_cast<std::vector<Sample>&>(m_samples).begin(), &walk);
}

Model::Iterator Model::pageIterator(LayoutType type, unsigned int page) const
{
    const Layout* l = layout(type);
    if (!l)
        return Iterator();
    const Layout::Iterator walk = l->pageIterator(page);
    if (!walk.valid())
        return Iterator();
    return Iterator(const_cast<std::vector<Sample>&>(m_samples).begin(), &walk);
}

// ---- Measurement edits -------------------------------------------------------------------------

bool Model::onOwnThread() const
{
    return QThread::currentThread() == thread();
}

int Model::addMeasurement(unsigned int sampleNr, MeasurementType type, const Measurement& measurement,
                          bool notify, std::string name)
{
    if (sampleNr >= m_samples.size())
        return -1;
    if (onOwnThread())
        return storeMeasurement(sampleNr, type, measurement, notify, name);
    // Another thread: refuse what the sample would refuse, and queue the store to the model's
    // thread with a copy that owns its kernel measurement.
    if (measurement.empty() || (name.empty() && (type == AnyMeasurementType || static_cast<int>(type) == -1)))
        return -1;
    const Measurement copy(measurement);
    QMetaObject::invokeMethod(
        this,
        [this, sampleNr, type, copy, notify, name]() {
            storeMeasurement(sampleNr, type, copy, notify, name);
        },
        Qt::QueuedConnection);
    return 0;
}

int Model::storeMeasurement(unsigned int sampleNr, MeasurementType type, const Measurement& measurement,
                            bool notify, const std::string& name)
{
    {
        QWriteLocker lock(&m_lock);
        Sample& sample = m_samples[sampleNr];
        const int stored = name.empty() ? sample.addMeasurement(type, measurement)
                                        : sample.addMeasurement(name, measurement);
        if (stored != 0)
            return -1;
    }
    if (notify)
        emit dataChanged(sampleNr);
    return 0;
}

int Model::removeMeasurement(unsigned int sampleNr, MeasurementType type, bool notify, std::string name)
{
    if (sampleNr >= m_samples.size())
        return -1;
    if (onOwnThread())
        return dropMeasurement(sampleNr, type, notify, name);
    QMetaObject::invokeMethod(
        this, [this, sampleNr, type, notify, name]() { dropMeasurement(sampleNr, type, notify, name); },
        Qt::QueuedConnection);
    return 0;
}

int Model::dropMeasurement(unsigned int sampleNr, MeasurementType type, bool notify, const std::string& name)
{
    {
        QWriteLocker lock(&m_lock);
        if (name.empty())
            m_samples[sampleNr].clearMeasurement(type);
        else
            m_samples[sampleNr].clearMeasurement(name);
    }
    if (notify)
        emit dataChanged(sampleNr);
    return 0;
}

int Model::addLayout(LayoutType type, const char* layoutName)
{
    if (m_layouts.count(type))
        return -1;
    std::unique_ptr<Layout> made = Layout::newLayout(layoutName ? layoutName : "", type, nullptr);
    return keepLayout(std::move(made)) ? 0 : -1;
}

bool Model::compatibleWith(std::shared_ptr<Model> other) const
{
    if (!other || other->nrSamples() != nrSamples())
        return false;
    Iterator mine = iterator(DefaultLayout);
    Iterator theirs = other->iterator(DefaultLayout);
    for (; !mine.end() && !theirs.end(); ++mine, ++theirs)
        if (!theirs.sample().deviceCoordinatesMatch(mine.sample()))
            return false;
    return true;
}

bool Model::pageHasMeasurements(int page, MeasurementType type, bool anySample)
{
    QReadLocker lock(&m_lock);
    for (Iterator it = pageIterator(DefaultLayout, static_cast<unsigned int>(page)); !it.end(); ++it) {
        const bool measured = it.sample().measurement(type).measurement() != nullptr;
        if (!anySample)
            return measured;
        if (measured)
            return true;
    }
    return false;
}

bool Model::allSamplesMeasured(MeasurementType type) const
{
    QReadLocker lock(&m_lock);
    for (Iterator it = iterator(DefaultLayout); !it.end(); ++it)
        if (!it.sample().measurement(type).measurement())
            return false;
    return true;
}

} // namespace Measure
