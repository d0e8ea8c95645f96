// The data of one chart being measured: its samples with their measurements and up to two
// layouts that place them on pages, rows and columns; made from a stored chart layout or from a
// colour process or measurement profile, and exchanged with CGATS data.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QReadWriteLock>

#include <Colvarin/Types.h>
#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/LayoutTypes.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/Values.h>
#include <Ostrivo/Vocabulary.h>

class TCgats;
struct TMeasurementDataSet;

namespace Measure {

class Layout;
class LayoutIterator;

// The model is written only on its own thread. addMeasurement and removeMeasurement from
// another thread answer what they can decide at once and queue the store (and its dataChanged)
// to the model's thread; pageHasMeasurements and allSamplesMeasured read under the model's read
// lock, which every write holds.
class IVROLEK_EXPORT Model : public QObject {
    Q_OBJECT

public:
    enum Error : int {
        NoError = 0,
        InvalidProfile = 1,
        InvalidLayout = 2,
        DataRetrievalError = 3,
        DataLoadError = 4,
        LayoutError = 5
    };

    // Walks the samples in a layout's order; usable while its model lives.
    class IVROLEK_EXPORT Iterator final : public Measure::Iterator {
    public:
        Iterator(const Iterator& other);
        Iterator& operator=(const Iterator& other);
        ~Iterator();
        Iterator& operator++();
        bool end() const override;
        // Only while end() is false.
        unsigned int sampleNr() const;
        const Sample& sample() const;
        Sample& sampleNC() const;
        const Position& position() const;

    private:
        friend class Model;
        Iterator(std::vector<Sample>::iterator samples, const LayoutIterator* layoutIterator);
        Iterator();

        std::vector<Sample>::iterator m_samples;
        std::unique_ptr<LayoutIterator> m_layoutIterator;
    };

    // Returned also when construction failed: test error().
    static std::shared_ptr<Model> newFromProfile(std::string profile);
    static std::shared_ptr<Model> newFromLayout(std::string layout, std::string layoutProfile);
    ~Model() override;

    Error error() const { return m_error; }
    TCMS::InkSet inkSet() const { return m_inkSet; }
    Ostrivo::MIFMeasurementMode measureMode() const { return m_measureMode; }
    void setMeasureMode(Ostrivo::MIFMeasurementMode mode) { m_measureMode = mode; }
    // The process through which CIELAB values become screen colours ("calibrator" at first).
    static std::string monitorProfile();
    // Takes the name only when it opens as a colour process.
    static void setMonitorProfile(std::string name);

    // Layout queries; the defaults when the model has an error or the type selects no layout.
    bool hasLayoutType(LayoutType type) const;
    LayoutType defaultLayoutType() const { return m_defaultLayoutType; }
    MarkerType layoutMarkerType(LayoutType type) const;
    bool showGaps(LayoutType type) const;
    bool mirrored(LayoutType type) const;
    unsigned int nrPages(LayoutType type) const;
    unsigned int nrRows(LayoutType type, unsigned int page) const;
    unsigned int nrColumns(LayoutType type, unsigned int page) const;
    unsigned int sample(const Position& position, unsigned int page, LayoutType type) const;
    const Position& position(unsigned int sampleNr, LayoutType type, unsigned int* page) const;
    const PatchDimensions& patchDimensions(LayoutType type) const;

    unsigned int nrSamples() const { return static_cast<unsigned int>(m_samples.size()); }
    unsigned int nrSamples(unsigned int page, LayoutType type) const;
    const Sample& sample(unsigned int sampleNr) const;
    // The first sample whose device coordinates match, or 123456.
    unsigned int sampleNr(const Sample& sample) const;
    std::vector<unsigned int> sampleNrs(const Sample& sample) const;
    Iterator iterator(LayoutType type) const;
    Iterator pageIterator(LayoutType type, unsigned int page) const;

    // An empty name stores per type, a name per name. 0, or -1.
    int addMeasurement(unsigned int sampleNr, MeasurementType type, const Measurement& measurement,
                       bool notify, std::string name);
    int removeMeasurement(unsigned int sampleNr, MeasurementType type, bool notify, std::string name);
    int addLayout(LayoutType type, const char* layoutName);
    bool compatibleWith(std::shared_ptr<Model> other) const;
    bool pageHasMeasurements(int page, MeasurementType type, bool anySample);
    bool allSamplesMeasured(MeasurementType type) const;

    // ---- CGATS exchange
    // Device coordinates of a page (-1: all samples) in the default layout's order.
    std::shared_ptr<TCgats> saveDeviceCoordinatesToCgats(int page, const std::vector<bool>& channelMask);
    // Device coordinates with the measurements of one type; null when no sample was written.
    std::shared_ptr<TCgats> saveMeasurementsToCgats(int page, MeasurementType type, bool labOnly,
                                                    const std::vector<bool>& channelMask,
                                                    bool mergeDuplicates);
    // A file of exactly the model's samples in the model's order; all or nothing. 0, or -1.
    int addCgats(MeasurementType type, const TCgats* cgats);
    // A file of one page, of the whole chart, or of samples matched by device coordinates. By
    // position (page, or -1 for the chart, without matching), rows go to the places in the
    // layout walk their SAMPLE_IDs name (whole numbers within the page or chart, each once, in
    // any order), or row by row when the file holds exactly the page's or chart's samples;
    // any other file, and any file with a row whose device values are not those of its
    // sample, is refused with its reason logged and nothing stored (false).
    bool loadPageMeasurementsFromCgats(std::shared_ptr<TCgats> cgats, int page, unsigned int* missingCount,
                                       const std::vector<bool>& channelMask, MeasurementType type,
                                       const std::string& name, bool matchByCoordinates);

signals:
    // The sample whose measurements changed; 123456 when many changed at once.
    void dataChanged(unsigned int sample);

protected:
    int loadSamples(MeasurementType type, const TMeasurementDataSet& data);
    const Layout* layout(LayoutType type) const;

private:
    explicit Model(std::string profile);
    Model(std::string layout, std::string layoutProfile);
    void init();
    // Adds a layout that loaded without error under the type it reports.
    bool keepLayout(std::unique_ptr<Layout> layout);
    int storeMeasurement(unsigned int sampleNr, MeasurementType type, const Measurement& measurement,
                         bool notify, const std::string& name);
    int dropMeasurement(unsigned int sampleNr, MeasurementType type, bool notify, const std::string& name);
    bool onOwnThread() const;
    // The column count of the shared geometry rule.
    unsigned int exportColumns(int page) const;

    std::vector<Sample> m_samples;
    std::map<LayoutType, Layout*> m_layouts;
    LayoutType m_defaultLayoutType = static_cast<LayoutType>(-1);
    TCMS::InkSet m_inkSet = TCMS::kInkSetNone;
    Error m_error = NoError;
    Ostrivo::MIFMeasurementMode m_measureMode = Ostrivo::MIFMeasurementModeScan;
    mutable QReadWriteLock m_lock;
};

} // namespace Measure
