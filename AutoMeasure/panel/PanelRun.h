// The measuring run shared by the measuring frames: the texts and states the measuring
// controller's messages lead to, and where finished measurements are written.
#pragma once

#include <string>

#include <QString>

#include <Ivrolek/MeasureInterface.h>

namespace Measure {
namespace Panel {

// The measuring states of the frames.
enum RunState : int {
    StateNoConnection = 0,
    StateNoLayout = 1,
    StateReadyToMeasure = 2,
    StateMeasureError = 3,
    StateMeasuring = 4,
    StatePaused = 5,
    StateMeasurementDone = 6,
    StateMeasurementLoaded = 7,
    StateExistingMeasurementLoaded = 8
};

// What a controller message does to a frame.
struct MessageOutcome {
    // -1: the message changes no state.
    int state = -1;
    QString text;
    // The finished page was not the last: the controller goes on with the next page.
    bool nextPage = false;
    // Beeps to give (a row to measure; three after an error).
    int beeps = 0;
};

// pages and page are the chart view's; lastKind is the previous message, shownText the message
// label's current text (kept above the row prompt after an error).
MessageOutcome measurementMessage(Message kind, const std::string& text, unsigned int pages, unsigned int page,
                                  int lastKind, const QString& shownText);
// Beeps times, 200 ms apart.
void beep(int times);

// A folder of this process only, made once under the temporary folder and shared by every
// frame of the process (the panel library and the plug-in each carry a copy of this code).
// Empty when it could not be made (error: the errno).
const std::string& privateTemporaryFolder(int& error);
// "<folder>/<base name of the layout>__AutoMeas_<count>.it8".
std::string autoMeasurementFile(const std::string& folder, const std::string& layoutName, int count);

} // namespace Panel
} // namespace Measure
