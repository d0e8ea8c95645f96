// The record behind a CQN_ErrorHandler.
#pragma once

#include <Dottavel/ErrorHandler.h>

#include <string>

class CQN_ErrorHandler_Priv {
public:
    static constexpr int kMessageSize = 4096;

    const CQN_ErrorHandler* parent = nullptr;
    int debugLevel = 0;
    int errorNr = 0;
    int errorDetail = 0;
    std::string errorBuffer;
    int warningNr = 0;
    int warningDetail = 0;
    int warningTreatment = 3;
    std::string warningBuffer;
    int logging = 0;
    std::string logFileName;
    std::string moduleName;
    char message[kMessageSize] = {};
};
