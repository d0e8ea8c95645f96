// Tests of parameter editing over the embedded printing-condition server with a field
// catalogue of the test's own, the demo's English texts, a recorded process log and the
// default locale of the test.
#pragma once

#include "TestInstallation.h"

#include <Scribbon/ErrorLogger.h>

#include <QLocale>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace HalvornTest {

class RecordingLogger : public Scribbon::ErrorLogger {
public:
    explicit RecordingLogger(std::vector<std::string>& lines) : lines(lines) {}

private:
    void infoPrintImpl(const std::string& message) override { lines.push_back(message); }
    void errorPrintImpl(const std::string& message) override { lines.push_back("error: " + message); }
    std::vector<std::string>& lines;
};

// The default QLocale for the life of the object.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

class ServerFixture : public Installation {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the server with this "fields" object as its catalogue (once per test); the demo's
    // catalogue when empty.
    void serve(const std::string& fields = std::string());

    std::vector<std::string> logLines;

private:
    std::optional<ScopedEnvironment> m_server;
};

QString tr(const char* key);
QString tr(const std::string& key);

}  // namespace HalvornTest
