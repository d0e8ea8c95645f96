// The shared table of instrument error texts, indexed by error number.
#include "ErrorTexts.h"

namespace Ostrivo {

const char* const kErrorTexts[kErrorCount] = {
    "No error", // 0
    "Not enough memory", // 1
    "Too much light or wrong white calibration", // 2
    "Cannot open communication port", // 3
    "Cannot write to the port", // 4
    "Timeout", // 5
    "Meter cannot be calibrated", // 6
    "Meter has no black calibration", // 7
    "Unexpected reply", // 8
    "Unexpected reply - reply not ending with CR or LF", // 9
    "Meter needs calibration - please perform it", // 10
    "Internal error", // 11
    "Meter not initialized", // 12
    "Few lambda returned", // 13
    "Unknown (unrecognized) spectrophotometer", // 14
    "Invalid reference used for calibration", // 15
    "Calibration error", // 16
    "Incorrect filter used", // 17
    "Connected spectrophotometer cannot use filters", // 18
    "Invalid parameter for observer", // 19
    "Invalid parameter for illuminant", // 20
    "Meter needs black calibration - please perform it", // 21
    "Baud Rate not supported by the meter", // 22
    "Invalid parameters for illuminant or observer", // 23
    "Don't support the current spectrophotometer illuminant/observer mode", // 24
    "Lamp Marginal", // 25
    "Lamp Failure", // 26
    "Unstable Calibration", // 27
    "Error Setting Gains in Calibration", // 28
    "Cell Failure", // 29
    "Motor Sync Error", // 30
    "Lamp Error", // 31
    "Power Error", // 32
    "Offset Error", // 33
    "Switch Released too Soon", // 34
    "Reflectance exceeded maximum value", // 35
    "Comparator Error", // 36
    "Undocumented Error", // 37
    "Black Signal Too High", // 38
    "Black Stability Error", // 39
    "Command is unrecognized", // 40
    "One or more parameters missing or too many parameters given", // 41
    "One or more of the parameters is out of range", // 42
    "Instrument is currently busy - command ignored", // 43
    "User aborted processing", // 44
    "Measurement error", // 45
    "Bad strip", // 46
    "Bad color", // 47
    "Bad step", // 48
    "Bad pass", // 49
    "Bad patches", // 50
    "Bad reading", // 51
    "General internal instrument error", // 52
    "Filter error", // 53
    "Filter motor error", // 54
    "Drive motor error", // 55
    "Keypad error", // 56
    "Display error", // 57
    "Memory error", // 58
    "ADC error - set power Off for a moment, then On", // 59
    "Processor error", // 60
    "Battery error", // 61
    "Battery low", // 62
    "Temperature error", // 63
    "Device error", // 64
    "Invalid geometry supplied", // 65
    "Memory was cleared", // 66
    "Batteries must be charged", // 67
    "Reset occured during reading (check batteries)", // 68
    "Light leakage error", // 69
    "Lamp weak, replace soon", // 70
    "Reached storage limit", // 71
    "Cell level too high", // 72
    "Cell level too low", // 73
    "Receive buffer reached limit", // 74
    "Job stack overflow error", // 75
    "Zero calibration was changed", // 76
    "Illumination circuit has not finished charging", // 77
    "Lamp didn't flash", // 78
    "Measurement data cannot be output, no data on the memory card", // 79
    "EEPROM was destroyed", // 80
    "Memory card problem (not installed, no data, write-protected, cover not closed, low power)", // 81
    "Memory card writing error", // 82
    "Invalid parameter", // 83
    "Password validation error", // 84
    "Filter wheel out of position", // 85
    "Cannot set geometry - currently is filter used. This mode will be automatically detected by calibration", // 86
    "Cannot set geometry - filter change. The filter will be automatically detected by calibration", // 87
    "Data transmission error", // 88
    "Incorrect input during densitometric calibration", // 89
    "Memory full", // 90
    "The instrument is not ready, please wait", // 91
    "Only for emission (not remission)", // 92
    "Wrong checksum", // 93
    "No valid measurement", // 94
    "Errors by programming ROM", // 95
    "Digitizing mode is off", // 96
    "Device is offline", // 97
    "Cannot load library", // 98
    "Function not found in the loaded library", // 99
    "The connected device is not supported on this platform", // 100
    "File access error", // 101
    "Communication error", // 102
    "Finder port is open", // 103
    "Motor blocked", // 104
    "Measuring head initialised", // 105
    "Measuring head incorrectly adjusted", // 106
    "User break", // 107
    "Invalid parameter for observer", // 108
    "Download error", // 109
    "Invalid parameter for white base", // 110
    "The connected instrument is not a measurement table", // 111
    "Cannot register the callback function", // 112
    "Sheet is too long", // 113
    "Sheet is too wide", // 114
    "Unrecoverable communication error between the scan head and the station", // 115
    "Cannot initialize the Spectrofiler control", // 116
    "Cannot uninitialize the Spectrofiler control", // 117
    "Command was expecting to receive data", // 118
    "Calibration timeout warning", // 119
    "The battery pack is not in the instrument", // 120
    "Transmission lamp position", // 121
    "The command was recognized, but not supported by the present instrument configuration", // 122
    "Maximum number of tolerances has been exceeded or no tolerance exists", // 123
    "Too many characters in the standard name", // 124
    "Invalid shade sort setup or does not exist", // 125
    "The database record does not exist", // 126
    "Battery reached its thermal cutoff temperature", // 127
    "Registering i1iO table functions failed", // 128
    "Wrong type of spectrophotometer", // 129
    "Wrong number of patches detected", // 130
    "The requested Measure M Mode does not exist", // 131
    "The requested Measured Mode was not found in the returned data", // 132
    "the Measurement M mode was not accepted by the device", // 133
    "Bad scan for small number of patches", // 134
};

} // namespace Ostrivo
