// The chart view's settings, model binding and scene.
#include <Ivrolek/View.h>

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>

#include "ErrorLog.h"
#include "Patch.h"
#include "SelectionFrame.h"

namespace Measure {

View::TooltipTranslator View::mTooltipTranslator;

namespace {

const unsigned int kNoSample = Sample::sInvalidNr;

// How dark a sample prints: weighted ink coverage of its first seven channels.
double darkness(const Sample& sample)
{
    static const double weights[7] = {4.5, 4.0, 1.0, 6.0, 3.0, 4.0, 6.0};
    const std::vector<double>& encoded = sample.deviceCoordinatesCMSEncoded();
    double sum = 0.0;
    for (std::size_t i = 0; i < encoded.size() && i < 7; ++i)
        sum += (1.0 - encoded[i]) * weights[i];
    return sum;
}

} // namespace

View::View(QWidget* parent) : QGraphicsView(parent)
{
    connect(this, SIGNAL(modelDataChanged(unsigned int)), this, SLOT(onModelDataChanged(unsigned int)));
    connect(this, SIGNAL(viewSettingsChanged()), this, SLOT(onViewSettingsChanged()));
}

View::View(std::shared_ptr<Model> model, QWidget* parent) : View(parent)
{
    if (loadModel(std::move(model)) != 0)
        logError("Error creating Measure::View: error loading model");
    else
        rebuildScene();
}

View::~View()
{
    setScene(nullptr);
    delete m_scene;
}

int View::loadModel(std::shared_ptr<Model> model)
{
    WriteLock lock(m_lock);
    if (!model || model->error() != Model::NoError) {
        logError("Error in Measure::loadModel: invalid model");
        m_error = ModelLoadError;
        return -1;
    }
    if (m_model)
        disconnect(m_model.get(), SIGNAL(dataChanged(unsigned int)), this, SLOT(onModelDataChanged(unsigned int)));
    m_model = std::move(model);
    m_page = 0;
    m_selectedSample = kNoSample;
    m_selectionFixed = false;
    if (m_layoutType == DefaultLayout || !m_model->hasLayoutType(m_layoutType))
        m_layoutType = m_model->defaultLayoutType();
    connect(m_model.get(), SIGNAL(dataChanged(unsigned int)), this, SLOT(onModelDataChanged(unsigned int)));
    m_error = NoError;
    return 0;
}

int View::setModel(std::shared_ptr<Model> model)
{
    if (loadModel(std::move(model)) != 0) {
        logError("Error in Measure::setModel: error loading model");
        return -1;
    }
    emit modelDataChanged(kNoSample);
    return 0;
}

// ---- settings

void View::setLayoutType(LayoutType type)
{
    {
        WriteLock lock(m_lock);
        if (!m_model)
            return;
        if (type == DefaultLayout)
            m_layoutType = m_model->defaultLayoutType();
        else if (m_model->hasLayoutType(type))
            m_layoutType = type;
    }
    emit viewSettingsChanged();
}

void View::setMeasurementType(int type1, int type2, std::string name1, std::string name2)
{
    const bool sameTypes = type1 == m_measurementType1 && type2 == m_measurementType2;
    const bool newName1 = type1 == MeasurementByName && name1 != m_measurementName1;
    const bool newName2 = type2 == MeasurementByName && name2 != m_measurementName2;
    if (sameTypes && !newName1 && !newName2)
        return;
    {
        WriteLock lock(m_lock);
        const auto store = [](int type, std::string& name, int& storedType, std::string& storedName) {
            storedType = type;
            if (type == MeasurementByName) {
                if (name.empty())
                    storedType = -1;
                else
                    storedName = name;
            }
        };
        store(type1, name1, m_measurementType1, m_measurementName1);
        store(type2, name2, m_measurementType2, m_measurementName2);
    }
    emit viewSettingsChanged();
}

// Stores a changed value under the write lock and rebuilds through the settings signal.
#define IVROLEK_VIEW_SETTER(member, value)                                                                   \
    {                                                                                                        \
        WriteLock lock(m_lock);                                                                              \
        if (member == value)                                                                                 \
            return;                                                                                          \
        member = value;                                                                                      \
    }                                                                                                        \
    emit viewSettingsChanged();

void View::setViewMode(ViewMode mode)
{
    IVROLEK_VIEW_SETTER(m_viewMode, mode)
}

void View::setGreyOutMode(GreyOutMode mode)
{
    IVROLEK_VIEW_SETTER(m_greyOutMode, mode)
}

void View::setShowPatchBorders(bool show)
{
    IVROLEK_VIEW_SETTER(m_showPatchBorders, show)
}

void View::setMarkerLineWidth(MarkerLineWidth width)
{
    IVROLEK_VIEW_SETTER(m_markerLineWidth, width)
}

#undef IVROLEK_VIEW_SETTER

void View::setLayoutStyle(LayoutStyle style)
{
    {
        WriteLock lock(m_lock);
        m_layoutStyle = style;
    }
    emit viewSettingsChanged();
}

void View::setScalingMode(ScalingMode mode)
{
    {
        WriteLock lock(m_lock);
        m_scalingMode = mode;
        if (mode == ScaleNone)
            resetTransform();
    }
    emit viewSettingsChanged();
}

void View::setScaling(double factor)
{
    WriteLock lock(m_lock);
    m_scalingMode = ScaleNone;
    resetTransform();
    scale(factor, factor);
    if (m_selectionFrame)
        centerOn(m_selectionFrame);
}

double View::scaling() const
{
    return transform().m11();
}

void View::setHighlightedPatches(const std::set<unsigned int>& samples)
{
    {
        WriteLock lock(m_lock);
        m_highlighted = samples;
    }
    emit viewSettingsChanged();
}

std::set<unsigned int> View::getHighlightedPatches() const
{
    return m_highlighted;
}

int View::setPage(unsigned int page)
{
    if (page == m_page) {
        emit viewSettingsChanged();
        return 0;
    }
    {
        WriteLock lock(m_lock);
        const char* fault = nullptr;
        if (m_error != NoError)
            fault = "Error creating Measure::setPage: invalid view";
        else if (!m_model || m_model->error() != Model::NoError)
            fault = "Error creating Measure::setPage: invalid model";
        else if (page >= m_model->nrPages(m_layoutType))
            fault = "Error creating Measure::setPage: invalid page";
        if (fault) {
            logError(fault);
            return -1;
        }
        m_page = page;
    }
    emit viewSettingsChanged();
    return 0;
}

unsigned int View::nrPages()
{
    boost::shared_lock<boost::shared_mutex> lock(m_lock);
    if (!m_model || m_model->error() != Model::NoError)
        return 0;
    return m_model->nrPages(m_layoutType);
}

void View::setSceneUpdatesEnabled(bool enabled)
{
    m_sceneUpdatesEnabled = enabled;
    if (enabled)
        rebuildScene();
}

void View::setTooltipTranslator(TooltipTranslator translator)
{
    mTooltipTranslator = std::move(translator);
}

// ---- markers and header

void View::showPositioningMarker(MarkerPosition position)
{
    for (auto& marker : m_positioningMarkers)
        marker.second->setVisible(position == MarkerAll || position == marker.first);
}

View::MarkerPosition View::positioningMarker() const
{
    bool allVisible = true;
    MarkerPosition last = MarkerHidden;
    for (const auto& marker : m_positioningMarkers) {
        if (marker.second->isVisible())
            last = marker.first;
        else
            allVisible = false;
    }
    return allVisible ? MarkerAll : last;
}

void View::showColumnHeader()
{
    if (!m_model)
        return;
    m_columnHeaderShown = true;
    addColumnHeader();
}

void View::addColumnHeader()
{
    if (!m_scene || !m_model)
        return;
    std::vector<QString> labels;
    for (Model::Iterator it = m_model->iterator(DefaultLayout); !it.end(); ++it) {
        if (it.position().y() != 0 || it.sample().deviceCoordinates().empty())
            continue;
        labels.push_back(QString::number(static_cast<long>(std::lround(it.sample().deviceCoordinates()[0]))));
    }
    const std::size_t n = std::min<std::size_t>(labels.size(), m_model->nrColumns(DefaultLayout, 0));
    const PatchDimensions& dims = patchDimensions();
    const int margin = sceneMargin();
    QFont font;
    font.setPointSize(5);
    for (std::size_t i = 0; i < n; ++i) {
        auto* label = new QGraphicsSimpleTextItem(labels[i]);
        label->setFont(font);
        const QRectF box = label->boundingRect();
        const double x = (i + 1) * dims.gapWidth + margin + (i + 0.5) * dims.width;
        label->setPos(x - box.width() * 0.5, margin - box.height());
        m_scene->addItem(label);
    }
}

void View::rebuildPositioningMarkers(unsigned int W, unsigned int H)
{
    const int margin = sceneMargin();
    const PatchDimensions& dims = patchDimensions();
    const double sceneW = W + 2.0 * margin;
    const double sceneH = H + 2.0 * margin;
    const auto add = [this](MarkerPosition position, QGraphicsItem* item) {
        item->setVisible(false);
        m_scene->addItem(item);
        m_positioningMarkers[position] = item;
    };
    switch (m_model->layoutMarkerType(m_layoutType)) {
    case MarkerTableFixed: {
        const double d = std::trunc((margin - 20) * 0.5);
        const QPointF places[3] = {{d, d}, {sceneW - d - 20, d}, {sceneW - d - 20, sceneH - d - 20}};
        for (int i = 0; i < 3; ++i) {
            auto* group = new QGraphicsItemGroup;
            for (const QLineF& l : {QLineF(0, 10, 20, 10), QLineF(10, 0, 10, 20)}) {
                auto* line = new QGraphicsLineItem(l);
                line->setPen(QPen(Qt::red));
                group->addToGroup(line);
            }
            group->setPos(places[i]);
            add(static_cast<MarkerPosition>(i + 1), group);
        }
        break;
    }
    case MarkerTable: {
        const double t = m_markerLineWidth == MarkerThick ? 4 : 2;
        const double pw = std::trunc(dims.width), ph = std::trunc(dims.height), gw = std::trunc(dims.gapWidth);
        const bool oneRow = m_model->nrRows(m_layoutType, m_page) == 1;
        QPolygonF shape;
        if (oneRow)
            shape << QPointF(0, 0) << QPointF(t + pw, 0) << QPointF(t + pw, t) << QPointF(t, t)
                  << QPointF(t, t + ph) << QPointF(t + pw, t + ph) << QPointF(t + pw, 2 * t + ph)
                  << QPointF(0, 2 * t + ph);
        else
            shape << QPointF(0, 0) << QPointF(t + pw, 0) << QPointF(t + pw, t) << QPointF(t, t)
                  << QPointF(t, t + ph) << QPointF(0, t + ph);
        const int count = oneRow ? 2 : 3;
        for (int i = 0; i < count; ++i) {
            auto* marker = new QGraphicsPolygonItem(shape);
            marker->setPen(Qt::NoPen);
            marker->setBrush(QBrush(Qt::red, Qt::SolidPattern));
            if (i == 0) {
                marker->setPos(margin - t, margin - t);
            } else if (i == 1) {
                marker->setTransform(QTransform::fromScale(-1, 1));
                marker->setPos(margin + t + W - gw, margin - t);
            } else {
                marker->setTransform(QTransform::fromScale(-1, -1));
                marker->setPos(margin + t + W - gw, margin + t + H);
            }
            add(static_cast<MarkerPosition>(i + 1), marker);
        }
        break;
    }
    case MarkerStrip: {
        if (m_model->nrPages(DefaultLayout) == 1 && m_model->nrRows(m_layoutType, 0) <= 3)
            break;
        unsigned int first = 1;
        for (unsigned int p = 0; p < m_page; ++p)
            first += m_model->nrRows(m_layoutType, p);
        const bool mirrored = m_model->mirrored(DefaultLayout);
        const unsigned int rows = m_model->nrRows(m_layoutType, m_page);
        for (unsigned int r = 0; r < rows; ++r) {
            auto* label = new QGraphicsSimpleTextItem(QString::number(first + r));
            label->setBrush(QBrush(Qt::black, Qt::SolidPattern));
            const QRectF box = label->boundingRect();
            const double x = mirrored ? W + margin + 7 : margin - 7 - box.width();
            const double y = (dims.height + dims.gapHeight) * r + margin + (dims.height - box.height()) * 0.5;
            label->setPos(x, y);
            m_scene->addItem(label);
            m_rowLabels.append(label);
        }
        break;
    }
    default:
        break;
    }
}

// ---- scene

const PatchDimensions& View::patchDimensions() const
{
    static const PatchDimensions uniform;
    return m_layoutStyle == StyleProportional && m_model ? m_model->patchDimensions(m_layoutType) : uniform;
}

RGBValue View::screenColour(const Sample& sample, int type, const std::string& name) const
{
    if (type == MeasurementByName)
        return sample.measurement(name).rgb();
    if (type < 0)
        return RGBValue();
    return sample.measurement(static_cast<MeasurementType>(type)).rgb();
}

int View::sceneMargin()
{
    return m_layoutType == GridLayout ? 0 : 28;
}

QBrush View::getBackgroundBrush()
{
    return QBrush(m_layoutType == GridLayout ? Qt::black : Qt::white, Qt::SolidPattern);
}

void View::rebuildScene()
{
    if (!m_model || !m_sceneUpdatesEnabled)
        return;
    {
        WriteLock lock(m_lock);
        m_selectionFrame = nullptr;
        QGraphicsScene* old = m_scene;
        m_scene = new QGraphicsScene;
        if (scene() == old)
            setScene(nullptr);
        delete old;
        m_patches.clear();
        m_positioningMarkers.clear();
        m_rowLabels.clear();

        const int margin = sceneMargin();
        m_scene->setBackgroundBrush(getBackgroundBrush());
        const PatchDimensions& dims = patchDimensions();
        const bool borders = m_showPatchBorders && m_layoutStyle == StyleUniform;
        const bool gapBars = m_layoutStyle == StyleProportional && dims.gapWidth > 0 && m_model->showGaps(m_layoutType);
        std::string inkLetters;
        if (m_model->inkSet() != TCMS::kInkSetNone && mTooltipTranslator)
            inkLetters = mTooltipTranslator(m_model->inkSet());

        unsigned int maxColumn = 0, maxRow = 0;
        for (Model::Iterator it = m_model->pageIterator(m_layoutType, m_page); !it.end(); ++it) {
            const unsigned int nr = it.sampleNr();
            int greyState = m_greyOutMode;
            if (m_greyOutMode == GreyOutNotHighlighted && !m_highlighted.empty())
                greyState = m_highlighted.count(nr) ? 0 : 1;
            const Sample& sample = it.sample();
            auto* patch = new Patch(this, dims, it.position(), sample,
                                    screenColour(sample, m_measurementType1, m_measurementName1),
                                    screenColour(sample, m_measurementType2, m_measurementName2), m_viewMode,
                                    greyState, borders, inkLetters);
            patch->setPos(margin, margin);
            m_scene->addItem(patch);
            m_patches[nr] = patch;
            maxColumn = std::max(maxColumn, it.position().x());
            maxRow = std::max(maxRow, it.position().y());
            if (gapBars && darkness(sample) <= 4.0) {
                QGraphicsRectItem* bar = patch->createGapBar();
                bar->setPos(margin, margin);
                m_scene->addItem(bar);
            }
        }
        const auto W = static_cast<unsigned int>((dims.width + dims.gapWidth) * (maxColumn + 1));
        const auto H = static_cast<unsigned int>((dims.height + dims.gapHeight) * (maxRow + 1));
        m_scene->setSceneRect(0, 0, 2 * margin + W, 2 * margin + H);
        rebuildPositioningMarkers(W, H);
    }
    if (m_columnHeaderShown)
        addColumnHeader();
    setScene(m_scene);

    unsigned int reselected = m_selectedSample;
    {
        WriteLock lock(m_lock);
        const unsigned int before = m_selectedSample;
        selectBySample(before, &reselected);
        if (reselected == before)
            reselected = kNoSample + 1; // nothing to announce
    }
    if (reselected != kNoSample + 1)
        signalSelectionChanged(reselected);

    WriteLock lock(m_lock);
    fitScene();
}

void View::fitScene()
{
    if (!m_scene)
        return;
    if (m_scalingMode == ScaleFit) {
        fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    } else if (m_scalingMode == ScaleFitWidth && width() > 0) {
        const double w = width();
        fitInView(QRectF(0, 0, w, m_scene->sceneRect().width() * height() / w), Qt::KeepAspectRatio);
    }
}

void View::updatePatch(unsigned int sample)
{
    const auto found = m_patches.find(sample);
    if (found == m_patches.end())
        return;
    const Sample& s = m_model->sample(sample);
    found->second->setColours(screenColour(s, m_measurementType1, m_measurementName1),
                              screenColour(s, m_measurementType2, m_measurementName2));
}

void View::onModelDataChanged(unsigned int inSample)
{
    if (inSample == kNoSample) {
        rebuildScene();
        return;
    }
    updatePatch(inSample);
    if (m_selectOnDataChanged) {
        WriteLock lock(m_lock);
        selectBySample(inSample + 1);
    }
}

void View::onViewSettingsChanged()
{
    rebuildScene();
}

QSize View::sizeHint() const
{
    const QRectF r = sceneRect();
    return QSize(static_cast<int>(r.width()) + 2 * frameWidth(), static_cast<int>(r.height()) + 2 * frameWidth());
}

void View::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_scene && m_model)
        fitScene();
}

void View::paintEvent(QPaintEvent* event)
{
    boost::shared_lock<boost::shared_mutex> lock(m_lock, boost::defer_lock);
    // A scene under rebuild is not painted; the paint comes again once the rebuild is done.
    if (!lock.try_lock_for(boost::chrono::seconds(5))) {
        viewport()->update();
        return;
    }
    QGraphicsView::paintEvent(event);
}

void View::mouseMoveEvent(QMouseEvent* event)
{
    m_mouseMoved = true;
    QGraphicsView::mouseMoveEvent(event);
}

} // namespace Measure
