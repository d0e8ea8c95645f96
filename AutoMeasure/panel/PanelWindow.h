// The window work the measuring panels and the plug-in's windows share: the chart view's
// set-up, binding a model, the ink-values page, the error box, the widgets never laid out, and
// the measuring states' controls and texts.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include <Brimtal/CVCALC_CInk.h>

#include <Ivrolek/MeasureInterface.h>

#include "PanelCharts.h"
#include "PanelDisplay.h"
#include "PanelRun.h"

class QComboBox;
class ScopedConnection;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace CorvaneCalculator {
class CErrorHandler;
}

namespace Measure {

class Controller;
class Model;
class View;

namespace Panel {

// The buttons and the message label of every window, made without a parent.
void createWindowControls(QPushButton** load, QPushButton** save, QLabel** message, QPushButton** ok);

// The chart view as every window shows it: proportional patches with borders, scaled to fit,
// the default layout, the reference beside the measured values.
void setUpView(View& view);

// The start of every window's construction: the colour library synchronised and no help
// button in the title bar.
void prepareWindow(QWidget& window);
// Checks the window's new view (an event -100 under function when it is in error) and sets it
// up: 0 or the event number.
int setUpNewView(View& view, CorvaneCalculator::CErrorHandler& handler, const std::string& function);

// After a stored-measurement window's load (result r of the base's load): a failure is shown
// in the error box and cleared; unless the choice was cancelled (r above 0) the window is
// titled with the file. 0, or r when it was cancelled.
int finishStoredMeasurementLoad(QWidget& window, int r, const std::string& fileName,
                                CorvaneCalculator::CErrorHandler& handler);

// A new model for the layout with the desired values named (an event -101 under function and
// null when it cannot be made); the desired column's header names them, and the view gets its
// minimum size.
std::shared_ptr<Model> modelForLayout(const std::string& layoutName, const std::string& desiredName,
                                      View* view, QLabel* desiredHeader, int minimumWidth, int minimumHeight,
                                      CorvaneCalculator::CErrorHandler& handler, const std::string& function,
                                      int& result);

// Refuses a measured file's charts that the references cannot hold (more than 10 channels, or
// more tints than channel inks; the wider chart of the two counts): the ink lists go back to
// what they were and the event number is returned; 0 otherwise.
int refuseWideCharts(const ChartContext& context, const CorvaneCalculator::CVCALC_TCGats& desired,
                     const CorvaneCalculator::CVCALC_TCGats& measured,
                     std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks,
                     std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                     const std::vector<CorvaneCalculator::CVCALC_CInk>& shownBefore,
                     const std::vector<CorvaneCalculator::CVCALC_CInk>& channelsBefore);

// Binds the model to the view: 0, or the event number (-100, function) when the view is in
// error or refuses the model; held is the model on success.
int bindModel(View* view, const std::shared_ptr<Model>& model, CorvaneCalculator::CErrorHandler& handler,
              const std::string& function, std::shared_ptr<Model>& held);

// Deletes the old tint labels and, when the frame and the sample label exist, puts a new
// ink-values page in the frame.
void updateDeviceCoordinates(QWidget& owner, QFrame* frame, QLabel* sampleIdLabel,
                             const std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks,
                             const std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                             std::vector<QLabel*>& inkLabels, const InkChannelWidgetMaker& channelWidget);

// The feedback widgets and the others the windows make without a parent: those never laid out
// (and so without a parent still) are deleted.
void deleteUnplacedWidgets(const FeedbackWidgets& widgets, std::initializer_list<QWidget*> others);

// A modal box with text, the handler's pending event as its detail and Cancel; afterwards the
// event is cleared.
void errorBox(QWidget* parent, const QString& text, CorvaneCalculator::CErrorHandler& handler);

// "No Measurements.", "1 Measurement completed.", "<n> Measurements completed.".
QString countedMessage(std::size_t measurements);

// The view while no run is under way: unmeasured patches greyed out, patches selected, values
// on hover when hover is set.
void setUpViewPane(View* view, bool hover);

// Holds a view's scene rebuilds while a load binds the model, adds the measured values and sets
// the view pane up, one step after another: the chart is built once, when the hold ends (on
// every way out of the load), rather than after each step. A view whose rebuilds were already
// held stays as it was.
class SceneRebuildHold {
public:
    explicit SceneRebuildHold(View* view);
    ~SceneRebuildHold() { release(); }
    SceneRebuildHold(const SceneRebuildHold&) = delete;
    SceneRebuildHold& operator=(const SceneRebuildHold&) = delete;
    void release();

private:
    View* m_view;
};

// The run buttons as the controller asks; Start takes the focus when it is on.
void enableMeasurementButtons(QPushButton* start, QPushButton* pause, QPushButton* stop, bool startOn,
                              bool pauseOn, bool stopOn);

// A button's clicked(bool) reaches handler for as long as the connection is kept; null for no
// button.
std::shared_ptr<ScopedConnection> onClicked(QPushButton* button, std::function<void(bool)> handler);

// The start of a run: the model measures patch by patch in patch mode, else row by row.
void setMeasureMode(Model* model, bool patchMode);
// The view while a run is under way: rows are measured, nothing is selected.
void setUpViewForRun(View* view);

// A controller message to a window: gives its beeps and lets the controller go on with the next
// page when a page that was not the last is done; the outcome's state is the window's to apply.
MessageOutcome handleMeasurementMessage(Message kind, const std::string& text, View* view, int lastKind,
                                        const QString& shownText, Controller* controller);

// The controls the measuring states set.
struct RunControls {
    QPushButton* connect;
    QComboBox* layouts;
    QPushButton* save;
    QPushButton* load;
    QPushButton* start;
    QPushButton* pause;
    QPushButton* stop;
    QLabel* message;
};

// Where the windows differ in their states.
struct StateRules {
    // The combo box in the states without a run under way.
    bool layoutsEnabled;
    // Start follows the connection after a loaded measurement (else it is off there).
    bool startWhenLoaded;
    // The view shows values on hover.
    bool hover;
};

// What a window does in its states besides the controls.
struct StateHooks {
    // Writes the finished or loaded measurement: 0 or the event number.
    std::function<int()> writeMeasurement;
    // Recomputes the paper and solid references.
    std::function<void()> selectReferences;
};

// Applies a measuring state (a RunState value, 0 to 8) to the controls, the
// view and the message label; false (and nothing done) for any other value. text is shown in
// the states that show their own text; files are the measurement files written (counted after
// the write).
bool applyState(int state, const QString& text, bool connected, const std::vector<std::string>& files,
                const RunControls& controls, const StateRules& rules, View* view,
                CorvaneCalculator::CErrorHandler& handler, const StateHooks& hooks);

} // namespace Panel
} // namespace Measure
