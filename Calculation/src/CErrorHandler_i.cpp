// Setting, appending and logging events of the calculation library.
#include "CErrorHandler_i.h"

#include <cstdio>
#include <ctime>

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

namespace CorvaneCalculator {

CErrorHandler::eEventType validEventType(int type)
{
    if (type < CErrorHandler::eInfo || type > CErrorHandler::eError)
        return CErrorHandler::eError;
    return static_cast<CErrorHandler::eEventType>(type);
}

const char* eventTypeWord(int type)
{
    return CErrorHandler::kEventTypes[validEventType(type)];
}

int CErrorHandler_i::adjustedNumber(eEventType eventType, int value)
{
    if (eventType == CErrorHandler::eError && value >= 0)
        return CErrorHandler::kUnknownErrorNumber;
    if (eventType == CErrorHandler::eWarning && value <= 0)
        return CErrorHandler::kUnknownWarningNumber;
    return value;
}

std::string CErrorHandler_i::asLine(const std::string& line)
{
    std::string result = line;
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    result += '\n';
    return result;
}

void CErrorHandler_i::emit(const std::string& line, bool newEvent)
{
    if (detail >= 3) {
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    appendToLogfile(line.c_str(), newEvent);
}

int CErrorHandler_i::setEvent(const char* function, int givenNumber, eEventType givenType,
                              const char* message)
{
    const eEventType newType = validEventType(givenType);
    if (number != 0) {
        const eEventType appendType = type == CErrorHandler::eError ? CErrorHandler::eError : newType;
        return appendEvent(function, givenNumber, appendType, true, message);
    }
    type = newType;
    number = adjustedNumber(newType, givenNumber);
    arguments.clear();
    const char* msg = message ? message : "";
    if (detail < 2)
        text = msg;
    else
        text = NumberText::format("%s (%s [%d]): %s", eventTypeWord(newType), function ? function : "",
                                  givenNumber, msg);
    text = asLine(text);
    emit(text, true);
    return number;
}

int CErrorHandler_i::appendEvent(const char* function, int givenNumber, eEventType givenType, bool flag,
                                 const char* message)
{
    if (number == 0)
        return setEvent(function, givenNumber, CErrorHandler::eError, message);
    const eEventType newType = validEventType(givenType);
    if (newType != CErrorHandler::eInfo)
        type = newType;
    if (givenNumber != 0 && (newType != CErrorHandler::eInfo || type == CErrorHandler::eInfo))
        number = givenNumber;
    number = adjustedNumber(type, number);
    if (!flag && detail < CErrorHandler::kAppendEventsDetail)
        return number;
    const char* msg = message ? message : "";
    std::string line;
    if (detail >= 2)
        line =
            NumberText::format("%s-APPEND (%s): %s", eventTypeWord(newType), function ? function : "", msg);
    else if (flag)
        line = msg;
    else
        line = NumberText::format("%s-APPEND: %s", eventTypeWord(newType), msg);
    line = asLine(line);
    emit(line, false);
    text += line;
    return number;
}

void CErrorHandler_i::clearEvent()
{
    type = CErrorHandler::eInfo;
    number = 0;
    detail = 0;
    text.clear();
    arguments.clear();
}

void CErrorHandler_i::setLogFile(const char* folder, const char* name)
{
    // The notes of the switch go to the log they concern: the one that ends, the one that begins.
    if (!name) {
        appendToLogfile("Logging switched off \n", true);
        logFile.clear();
        logging = false;
        return;
    }
    logFile.clear();
    const bool hasFolder = folder && *folder;
    const std::string note = NumberText::format("Logging to file %s/%s\n", hasFolder ? folder : "", name);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        // Without a local time there is no file name; the failure is an event, not an exception.
        logging = false;
        setEvent("CorvaneCalculator::CErrorHandler::SetLogFile", -1, CErrorHandler::eError,
                 "could not convert calendar time to local time");
        return;
    }
    const std::string stamp =
        NumberText::format("%4d%02d%02d-%02d%02d%02d-", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour, local.tm_min, local.tm_sec);
    if (hasFolder) {
        std::string dir = folder;
        if (dir.back() != '/' && dir.back() != '\\')
            dir += '/';
        logFile = dir + stamp + name + ".log";
    } else {
        logFile = stamp + name + ".log";
    }
    logging = true;
    appendToLogfile(note.c_str(), true);
}

int CErrorHandler_i::appendToLogfile(const char* line, bool newEvent) const
{
    if (!logging)
        return 1;
    std::FILE* file = logFile.empty() ? nullptr : fopen_regular_write_utf8(logFile.c_str(), "ab");
    if (!file)
        return 2;
    std::string body = line ? line : "";
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    if (newEvent)
        body.insert(0, "\n");
    body += '\n';
    const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? 0 : 2;
}

} // namespace CorvaneCalculator
