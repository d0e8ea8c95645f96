// The window work the measuring panels and the plug-in's windows share.
#include "PanelWindow.h"

#include "LocalText.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/Library.h>
#include <Ivrolek/Controller.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Ivrolek/View.h>
#include <Lembrac/ScopedConnection.h>
#include <Lembrac/SignalForwarder.h>

using CorvaneCalculator::CErrorHandler;

namespace Measure {
namespace Panel {

void createWindowControls(QPushButton** load, QPushButton** save, QLabel** message, QPushButton** ok)
{
    *load = new QPushButton(localText("Load Measurement..."));
    *save = new QPushButton(localText("Save Measurement..."));
    *message = new QLabel(QString());
    *ok = new QPushButton(localText("OK"));
}

void setUpView(View& view)
{
    view.setLayoutStyle(View::StyleProportional);
    view.setShowPatchBorders(true);
    view.setScalingMode(View::ScaleFit);
    view.setLayoutType(DefaultLayout);
    view.setMeasurementType(LayoutReference, Measured, std::string(), std::string());
    view.setViewMode(View::ViewSplit);
}

void prepareWindow(QWidget& window)
{
    TCMS_Synchronize(GetCMSLib());
    window.setWindowFlags(window.windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

int setUpNewView(View& view, CErrorHandler& handler, const std::string& function)
{
    if (view.error() != View::NoError)
        return handler.SetFormattedEvent(function.c_str(), -100, CErrorHandler::eError,
                                         "Error %d in creating view", static_cast<int>(view.error()));
    setUpView(view);
    return 0;
}

int finishStoredMeasurementLoad(QWidget& window, int r, const std::string& fileName, CErrorHandler& handler)
{
    if (r < 0)
        errorBox(nullptr, localText("Error in loading CGATS measurement file."), handler);
    if (r > 0)
        return r;
    window.setWindowTitle(QString::fromUtf8(fileName.c_str()));
    return 0;
}

std::shared_ptr<Model> modelForLayout(const std::string& layoutName, const std::string& desiredName,
                                      View* view, QLabel* desiredHeader, int minimumWidth, int minimumHeight,
                                      CErrorHandler& handler, const std::string& function, int& result)
{
    result = 0;
    std::shared_ptr<Model> model = Model::newFromLayout(layoutName, desiredName);
    if (!model || model->error() != Model::NoError) {
        result = handler.SetFormattedEvent(function.c_str(), -101, CErrorHandler::eError,
                                           "Error %d in creating model from layout %s",
                                           model ? static_cast<int>(model->error()) : -1, layoutName.c_str());
        return nullptr;
    }
    if (desiredHeader)
        desiredHeader->setText(
            desiredName.empty() ? localText("Desired")
                                : localText("Desired (%1)").arg(QString::fromUtf8(desiredName.c_str())));
    if (view)
        view->setMinimumSize(minimumWidth, minimumHeight);
    return model;
}

int refuseWideCharts(const ChartContext& context, const CorvaneCalculator::CVCALC_TCGats& desired,
                     const CorvaneCalculator::CVCALC_TCGats& measured,
                     std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks,
                     std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                     const std::vector<CorvaneCalculator::CVCALC_CInk>& shownBefore,
                     const std::vector<CorvaneCalculator::CVCALC_CInk>& channelsBefore)
{
    const CorvaneCalculator::CVCALC_TCGats& wider =
        desired.getNrInkChannels() > measured.getNrInkChannels() ? desired : measured;
    if (checkInkChannels(context, "LoadCGATSAsMeasurement", wider, channelInks.size()) == 0)
        return 0;
    shownInks = shownBefore;
    channelInks = channelsBefore;
    return context.handler->GetEventNr();
}

int bindModel(View* view, const std::shared_ptr<Model>& model, CErrorHandler& handler,
              const std::string& function, std::shared_ptr<Model>& held)
{
    if (!view)
        return handler.SetFormattedEvent(function.c_str(), -100, CErrorHandler::eError, "Error %d in View",
                                         -1);
    if (view->error() != View::NoError)
        return handler.SetFormattedEvent(function.c_str(), -100, CErrorHandler::eError, "Error %d in View",
                                         static_cast<int>(view->error()));
    if (view->setModel(model) != 0)
        return handler.SetFormattedEvent(function.c_str(), -100, CErrorHandler::eError,
                                         "Error %d in View->setModel()", static_cast<int>(view->error()));
    held = model;
    view->setGreyOutMode(View::GreyOutNone);
    view->setSelectionUnit(View::SelectPatch);
    return 0;
}

void updateDeviceCoordinates(QWidget& owner, QFrame* frame, QLabel* sampleIdLabel,
                             const std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks,
                             const std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                             std::vector<QLabel*>& inkLabels, const InkChannelWidgetMaker& channelWidget)
{
    for (QLabel* label : inkLabels)
        delete label;
    inkLabels.clear();
    if (frame && sampleIdLabel)
        rebuildDeviceCoordinatesPage(owner, *frame, *sampleIdLabel, shownInks, channelInks, inkLabels,
                                     channelWidget);
}

void deleteUnplacedWidgets(const FeedbackWidgets& widgets, std::initializer_list<QWidget*> others)
{
    std::vector<QPointer<QWidget>> own{*widgets.sampleId, *widgets.deviceCoordinatesFrame, *widgets.notUsed,
                                       *widgets.deltaE, *widgets.deltaECaption};
    for (QWidget* w : others)
        own.emplace_back(w);
    for (int c = 0; c < 2; ++c) {
        for (QWidget* w :
             {static_cast<QWidget*>(widgets.columnFrame[c]), static_cast<QWidget*>(widgets.columnHeader[c]),
              static_cast<QWidget*>(widgets.swatch[c]), static_cast<QWidget*>(widgets.density[c]),
              static_cast<QWidget*>(widgets.dotArea[c]), static_cast<QWidget*>(widgets.sctv[c]),
              static_cast<QWidget*>(widgets.deltaEPS[c])})
            own.emplace_back(w);
        for (int i = 0; i < 3; ++i)
            own.emplace_back(widgets.lab[c][i]);
    }
    // A widget laid out belongs to its parent, which may have deleted it already.
    for (const QPointer<QWidget>& w : own)
        if (w && !w->parent())
            delete w.data();
}

void errorBox(QWidget* parent, const QString& text, CErrorHandler& handler)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setInformativeText(QStringLiteral("%1").arg(QString::fromUtf8(handler.GetEventString())));
    box.setStandardButtons(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setModal(true);
    box.exec();
    handler.ClearEvent();
}

QString countedMessage(std::size_t measurements)
{
    if (measurements == 0)
        return localText("No Measurements.");
    if (measurements == 1)
        return localText("1 Measurement completed.");
    return localText("%1 Measurements completed.").arg(static_cast<qulonglong>(measurements));
}

void setUpViewPane(View* view, bool hover)
{
    if (!view)
        return;
    view->setGreyOutMode(View::GreyOutUnmeasured);
    view->setSelectionMode(hover ? View::SelectionHover : View::SelectionOff);
    view->setSelectionUnit(View::SelectPatch);
    view->setShowSelection(true);
}

SceneRebuildHold::SceneRebuildHold(View* view) : m_view(view && view->sceneUpdatesEnabled() ? view : nullptr)
{
    if (m_view)
        m_view->setSceneUpdatesEnabled(false);
}

void SceneRebuildHold::release()
{
    if (m_view)
        m_view->setSceneUpdatesEnabled(true);
    m_view = nullptr;
}

void enableMeasurementButtons(QPushButton* start, QPushButton* pause, QPushButton* stop, bool startOn,
                              bool pauseOn, bool stopOn)
{
    start->setEnabled(startOn);
    pause->setEnabled(pauseOn);
    stop->setEnabled(stopOn);
    if (startOn)
        start->setFocus();
}

std::shared_ptr<ScopedConnection> onClicked(QPushButton* button, std::function<void(bool)> handler)
{
    if (!button)
        return nullptr;
    return ScopedConnection::createShared(
        sigfwd::connect_to_function<void(bool)>(button, "2clicked(bool)", std::move(handler)));
}

void setMeasureMode(Model* model, bool patchMode)
{
    if (model)
        model->setMeasureMode(patchMode ? Ostrivo::MIFMeasurementMode(0) : Ostrivo::MIFMeasurementMode(1));
}

void setUpViewForRun(View* view)
{
    if (view && view->selectionUnit() != View::SelectRow) {
        view->setSelectionUnit(View::SelectRow);
        view->setSelectionMode(View::SelectionOff);
        view->selectSample(Sample::sInvalidNr, false, true);
    }
}

MessageOutcome handleMeasurementMessage(Message kind, const std::string& text, View* view, int lastKind,
                                        const QString& shownText, Controller* controller)
{
    const unsigned int pages = view ? view->nrPages() : 0;
    const unsigned int page = view ? view->page() : 0;
    const MessageOutcome outcome = measurementMessage(kind, text, pages, page, lastKind, shownText);
    beep(outcome.beeps);
    if (outcome.nextPage && controller)
        controller->setPage(page + 1);
    return outcome;
}

bool applyState(int state, const QString& text, bool connected, const std::vector<std::string>& files,
                const RunControls& c, const StateRules& rules, View* view, CErrorHandler& handler,
                const StateHooks& hooks)
{
    const auto resting = [&](bool connect, bool save, bool start) {
        c.connect->setEnabled(connect);
        c.layouts->setEnabled(rules.layoutsEnabled);
        c.save->setEnabled(save);
        c.load->setEnabled(true);
        c.start->setEnabled(start);
        c.pause->setEnabled(false);
        c.stop->setEnabled(false);
    };
    const auto counted = [&] { c.message->setText(countedMessage(files.size())); };
    switch (state) {
    case StateNoConnection:
        resting(true, false, false);
        setUpViewPane(view, rules.hover);
        counted();
        return true;
    case StateNoLayout:
        resting(true, false, false);
        setUpViewPane(view, rules.hover);
        c.message->setText(text);
        return true;
    case StateReadyToMeasure:
        resting(true, false, connected);
        setUpViewPane(view, rules.hover);
        counted();
        return true;
    case StateMeasureError:
        resting(connected, false, connected);
        setUpViewPane(view, rules.hover);
        handler.ClearEvent();
        c.message->setText(text);
        return true;
    case StateMeasuring:
    case StatePaused:
        c.connect->setEnabled(false);
        c.layouts->setEnabled(false);
        c.save->setEnabled(false);
        c.load->setEnabled(false);
        c.message->setText(text);
        return true;
    case StateMeasurementDone:
    case StateMeasurementLoaded: {
        resting(true, true, connected && (state == StateMeasurementDone || rules.startWhenLoaded));
        const int written = hooks.writeMeasurement();
        if (written != 0) {
            c.message->setText(QString::fromUtf8(handler.GetEventString()));
            handler.ClearEvent();
        }
        setUpViewPane(view, rules.hover);
        hooks.selectReferences();
        if (written == 0)
            counted();
        return true;
    }
    case StateExistingMeasurementLoaded:
        resting(true, true, connected);
        setUpViewPane(view, rules.hover);
        hooks.selectReferences();
        counted();
        return true;
    default:
        return false;
    }
}

} // namespace Panel
} // namespace Measure
