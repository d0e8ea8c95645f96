// The chart view: one page of a measurement model drawn as coloured patches in a graphics
// scene, with positioning markers, row numbers, a column header and a selected sample.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/signals2/signal.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <QBrush>
#include <QGraphicsView>
#include <QList>

#include <Colvarin/Types.h>
#include <Ivrolek/Ivrolek_export.h>
#include <Ivrolek/LayoutTypes.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QGraphicsSimpleTextItem;

namespace Measure {

class Patch;
class SelectionFrame;

// Public operations may be called from any thread: a reader/writer lock (not recursive) guards
// settings, model, selection and scene contents, and rebuilds run on the GUI thread through
// queued connections. signalSelectionChanged is emitted with the lock held from selectSample
// and clicks, so its subscribers must not call operations of the view that take the lock.
class IVROLEK_EXPORT View : public QGraphicsView {
    Q_OBJECT
    Q_PROPERTY(double scaling READ scaling)

public:
    enum ViewMode : int { ViewSingle = 0, ViewSplit = 1 };
    enum GreyOutMode : int { GreyOutNone = 0, GreyOutAll = 1, GreyOutUnmeasured = 2, GreyOutNotHighlighted = 3 };
    enum ScalingMode : int { ScaleNone = 0, ScaleFit = 1, ScaleFitWidth = 2 };
    enum LayoutStyle : int { StyleUniform = 0, StyleProportional = 1 };
    enum MarkerLineWidth : int { MarkerThin = 0, MarkerThick = 1 };
    enum MarkerPosition : int {
        MarkerHidden = 0,
        MarkerTopLeft = 1,
        MarkerTopRight = 2,
        MarkerBottomRight = 3,
        MarkerAll = 4
    };
    enum Error : int { NoError = 0, ModelLoadError = 2 };
    enum SelectionUnit : int { SelectPatch = 0, SelectRow = 1 };
    enum SelectionMode : int { SelectionOff = 0, SelectionClick = 1, SelectionHover = 2 };
    enum AllowedSelection : int {
        AllowAll = 0,
        AllowNotGreyedOut = 1,
        AllowAlways = 2,
        AllowNextToMeasured = 3
    };
    enum PatchSelectionStyle : int { FrameCornerBrackets = 0, FrameCornerSquares = 1, FrameThinBrackets = 2 };
    // The measurement type that looks a measurement up by name; -1 selects none.
    static const int MeasurementByName = 5;

    using TooltipTranslator = std::function<std::string(TCMS::InkSet)>;

    explicit View(QWidget* parent = nullptr);
    View(std::shared_ptr<Model> model, QWidget* parent = nullptr);
    ~View() override;

    // 0, or -1 (logged) when the model is null or in error; the view keeps its previous model.
    int setModel(std::shared_ptr<Model> model);
    std::shared_ptr<Model> model() const { return m_model; }
    Error error() const { return m_error; }

    // ---- settings; each rebuilds the scene when it changes something
    void setLayoutType(LayoutType type);
    LayoutType layoutType() const { return m_layoutType; }
    void setMeasurementType(int type1, int type2, std::string name1 = std::string(),
                            std::string name2 = std::string());
    int measurementType1() const { return m_measurementType1; }
    int measurementType2() const { return m_measurementType2; }
    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return m_viewMode; }
    void setGreyOutMode(GreyOutMode mode);
    GreyOutMode greyOutMode() const { return m_greyOutMode; }
    void setShowPatchBorders(bool show);
    bool showPatchBorders() const { return m_showPatchBorders; }
    void setLayoutStyle(LayoutStyle style);
    LayoutStyle layoutStyle() const { return m_layoutStyle; }
    void setMarkerLineWidth(MarkerLineWidth width);
    MarkerLineWidth markerLineWidth() const { return m_markerLineWidth; }
    void setScalingMode(ScalingMode mode);
    ScalingMode scalingMode() const { return m_scalingMode; }
    // Scale mode none with this factor; centres on the selection frame. Rebuilds nothing.
    void setScaling(double factor);
    double scaling() const;
    void setHighlightedPatches(const std::set<unsigned int>& samples);
    std::set<unsigned int> getHighlightedPatches() const;
    // 0, or -1 (logged) for an invalid view, model or page.
    int setPage(unsigned int page);
    unsigned int page() const { return m_page; }
    unsigned int nrPages();
    void setSceneUpdatesEnabled(bool enabled);
    bool sceneUpdatesEnabled() const { return m_sceneUpdatesEnabled; }

    void showPositioningMarker(MarkerPosition position);
    MarkerPosition positioningMarker() const;
    void showColumnHeader();

    static void setTooltipTranslator(TooltipTranslator translator);
    static int getPatchSize() { return 14; }

    QSize sizeHint() const override;

    // ---- selection
    void selectSample(unsigned int sample, bool fix, bool emitSignal);
    void selectRow(unsigned int row);
    void resetSelection();
    unsigned int selectedSample() const { return m_selectedSample; }
    unsigned int selectedRow() const;
    void centerOnSample(unsigned int sample);
    void setSelectionUnit(SelectionUnit unit);
    SelectionUnit selectionUnit() const { return m_selectionUnit; }
    void setSelectionMode(SelectionMode mode);
    SelectionMode selectionMode() const { return m_selectionMode; }
    void setAllowedSelection(AllowedSelection allowed);
    AllowedSelection getAllowedSelection() const { return m_allowedSelection; }
    void setShowSelection(bool show);
    bool showSelection() const { return m_showSelection; }
    void setPatchSelectionStyle(PatchSelectionStyle style);
    PatchSelectionStyle patchSelectionStyle() const { return m_patchSelectionStyle; }
    void setSelectOnDataChanged(bool select);
    bool selectOnDataChanged() const { return m_selectOnDataChanged; }
    bool selectionFixed() const { return m_selectionFixed; }

    // Called by the patches.
    void onMouseEnterPatch(Patch* patch);
    void onMouseClickOnPatch(Patch* patch, QGraphicsSceneMouseEvent* event);

    boost::signals2::signal<void(unsigned int)> signalSelectionChanged;

signals:
    void modelDataChanged(unsigned int inSample);
    void viewSettingsChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual int sceneMargin();
    virtual QBrush getBackgroundBrush();

private slots:
    void onModelDataChanged(unsigned int inSample);
    void onViewSettingsChanged();

private:
    using WriteLock = boost::unique_lock<boost::shared_mutex>;

    int loadModel(std::shared_ptr<Model> model);
    void rebuildScene();
    void updatePatch(unsigned int sample);
    void rebuildPositioningMarkers(unsigned int W, unsigned int H);
    void addColumnHeader();
    void fitScene();
    const PatchDimensions& patchDimensions() const;
    RGBValue screenColour(const Sample& sample, int type, const std::string& name) const;

    // Selection; all run under the write lock held by the caller.
    // sample: the patch's sample number when the caller knows it (else it is looked up).
    void selectPatch(Patch* patch, Patch** selected = nullptr, unsigned int sample = Sample::sInvalidNr);
    void selectBySample(unsigned int sample, unsigned int* result = nullptr);
    bool selectionAllowedForUser(Patch* patch) const;
    Patch* patchAt(unsigned int column, unsigned int row) const;

    QGraphicsScene* m_scene = nullptr;
    std::shared_ptr<Model> m_model;
    LayoutType m_layoutType = DefaultLayout;
    int m_measurementType1 = AnyMeasurementType;
    int m_measurementType2 = -1;
    std::string m_measurementName1;
    std::string m_measurementName2;
    ViewMode m_viewMode = ViewSingle;
    GreyOutMode m_greyOutMode = GreyOutNone;
    unsigned int m_page = 0;
    unsigned int m_selectedSample = Sample::sInvalidNr;
    SelectionFrame* m_selectionFrame = nullptr;
    std::map<unsigned int, Patch*> m_patches;
    std::map<MarkerPosition, QGraphicsItem*> m_positioningMarkers;
    QList<QGraphicsSimpleTextItem*> m_rowLabels;
    Error m_error = NoError;
    SelectionUnit m_selectionUnit = SelectPatch;
    SelectionMode m_selectionMode = SelectionOff;
    PatchSelectionStyle m_patchSelectionStyle = FrameCornerBrackets;
    AllowedSelection m_allowedSelection = AllowAll;
    bool m_selectOnDataChanged = true;
    bool m_showSelection = true;
    bool m_selectionFixed = false;
    bool m_showPatchBorders = false;
    ScalingMode m_scalingMode = ScaleNone;
    LayoutStyle m_layoutStyle = StyleUniform;
    MarkerLineWidth m_markerLineWidth = MarkerThick;
    boost::shared_mutex m_lock;
    bool m_sceneUpdatesEnabled = true;
    std::set<unsigned int> m_highlighted;
    bool m_mouseMoved = false;
    bool m_columnHeaderShown = false;

    static TooltipTranslator mTooltipTranslator;
};

} // namespace Measure
