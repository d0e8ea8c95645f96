// The scripted state of the test SDK modules, shared by a module and the tests that load the
// same file (each module exports one function answering its state).
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <TestSupport/HangDeadline.h>

namespace TestSdk {

// A call that blocks while held, so that a test can act while the driver is inside it.
struct Gate {
    bool held = false;
    bool inside = false;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;

    // Waits until pred holds under the mutex (at most the tests' hang deadline); false on time-out.
    template <typename Pred> bool WaitFor(Pred pred)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, TestSupport::kHangDeadline, pred);
    }
    // Inside a module's call: blocks while the gate is held, or until stop() holds.
    template <typename Stop> void Pass(std::unique_lock<std::mutex>& lock, Gate& gate, Stop stop)
    {
        gate.inside = true;
        changed.notify_all();
        while (gate.held && !stop())
            changed.wait_for(lock, std::chrono::milliseconds(1));
        gate.inside = false;
        changed.notify_all();
    }
    void Release(Gate& gate)
    {
        std::lock_guard<std::mutex> lock(mutex);
        gate.held = false;
        changed.notify_all();
    }
};

template <typename T> T Next(std::deque<T>& script, T fallback)
{
    if (script.empty())
        return fallback;
    T value = script.front();
    script.pop_front();
    return value;
}

struct I1Data {
    std::vector<int> deviceStatus{1};  // connection status of each device
    std::array<int, 8> handles{};      // device handles point into this array
    int opened = -1;                   // index of the open device
    int openResult = 0;
    int closeCount = 0;
    std::map<std::string, std::string> options{{"AvailableIlluminationsKey", "M0,M1,M2"},
                                               {"AvailableMeasurementModes", "ReflectanceSpot,ReflectanceScan"},
                                               {"SerialNumber", "12345"},
                                               {"HasUVcutFilter", "0"}};
    std::map<std::string, int> optionResults;  // a key's result other than 0
    std::deque<int> serialResults;             // next results of reading "SerialNumber"
    std::vector<std::pair<std::string, std::string>> setOptions;
    std::map<std::string, int> setOptionResults;
    std::vector<std::pair<std::string, std::string>> globalOptions;
    std::string lastErrorText = "Device busy";
    std::string lastErrorNumber = "7";
    std::deque<int> calibrateResults;
    int calibrations = 0;
    std::deque<int> triggerResults;
    int triggers = 0;
    std::deque<int> sampleCounts;  // samples of each measurement; default: spectra.size()
    std::vector<std::array<float, 36>> spectra;
    int spectrumFailAt = -1;
    std::deque<int> buttonScript;  // next button states
    int buttonDefault = 1000;
    Gate button;
    int buttonCalls = 0;

};

struct I1IOData {
    int registerResult = 0;
    float x = 0, y = 0;                 // the head's position
    std::deque<int> getPositionResults; // next results of reading the position
    std::deque<int> setPositionResults;
    std::deque<int> scanResults;
    int homes = 0;
    std::vector<std::string> calls;     // "home", "set x y" and "scan x1 y1 x2 y2" in order
};

struct XactData {
    bool connectResult = true;
    bool connected = true; // what IsConnected answers
    int connects = 0;
    int disconnects = 0;
    std::string lastError = "No device";
    bool scanSupported = true;
    std::vector<int> wavelengths{400, 410, 420, 430, 440, 450, 460, 470, 480, 490, 500, 510, 520, 530, 540, 550,
                                 560, 570, 580, 590, 600, 610, 620, 630, 640, 650, 660, 670, 680, 690, 700};
    std::vector<std::string> setNames{"M0", "M1", "M2", "M3"};
    std::vector<double> spectral = std::vector<double>(31, 50.0); // percent per wavelength; set s adds s * 1000
    std::string filter = "0";
    std::vector<std::string> commands;
    int clearSamples = 0;
    std::deque<int> dataReadyScript;
    int dataReadyDefault = 1;
    std::deque<int> scanStatusScript;
    int scanStatusDefault = 0;
    bool calibrateStepResult = true;
    int calStatus = 0;
    int aborts = 0;
    bool hasArea = true;
    std::string area = "2mm";
    std::deque<int> scanCounts;
    std::vector<std::string> scanData; // per patch; "<null>" answers null
    std::vector<std::pair<int, float>> scanConfigs;
    bool scanConfigResult = true;
    bool scanStartResult = true;
    int scanAborts = 0;
    std::string answer; // keeps Execute's answer alive
};

struct SpeclibData {
    int instrumentAnswer = 1;
    std::string model = "Barbieri Swing LFP";
    int initResult = 1;
    int inits = 0;
    int closeResult = 1;
    int closes = 0;
    int calibrateResult = 1;
    int reflectionResult = 1;
    int x = 0;
    int y = 800;
    std::vector<std::string> commands;
    std::deque<int> sendResults;
    std::deque<int> keyScript; // next GetKey answers; afterwards: target in device
    bool targetIn = false;
    std::deque<int> insertResults;
    int parseResult = 1;
    int autoPositionResult = 1;
    int measureResult = 1;
    Gate measure;       // held: MeasureTarget blocks until released or s_bCancel
    Gate insert;        // held: InsertTarget blocks until released or s_bCancel (then answers 0)
    int progressCalls = -1; // progress callbacks during MeasureTarget; -1: the record's total
    std::string raiseError;  // MeasureTarget calls the error handler with this text
    int errorAnswer = 0;
    int rows = 0;
    int columns = 0;
    int measured = 0;
    bool nullColumns = false;
    std::vector<std::vector<double>> columnData;
    std::vector<double*> columnPointers;
    std::vector<std::pair<int, int>> relativeMoves;
    std::vector<std::pair<int, int>> absoluteMoves;
    std::vector<unsigned char> measuredRecord; // the job record as MeasureTarget got it
};

// A module's state: the scripted data behind the shared lock.
template <typename Data> struct State : Shared {
    Data data;
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        data = Data();
    }
};

using I1State = State<I1Data>;
using XactState = State<XactData>;
using SpeclibState = State<SpeclibData>;
using I1IOState = State<I1IOData>;

} // namespace TestSdk
