// The model tester guard: Qt's model tester with every warning turned into a test failure.
#include "TestSupport/ModelTesterGuard.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <atomic>

namespace TestSupport {
namespace {

std::atomic<int> g_warnings{0};
std::atomic<int> g_guards{0};
QtMessageHandler g_previous = nullptr;

void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform says this of every window shown (a message box meanwhile).
    const bool platformNote = message == QLatin1String("This plugin does not support propagateSizeHints()");
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !platformNote) {
        ++g_warnings;
        ADD_FAILURE() << "Qt warning while a model is under test: " << message.toStdString();
    }
    if (g_previous)
        g_previous(type, context, message);
}

}  // namespace

ModelTesterGuard::ModelTesterGuard(QAbstractItemModel* model)
{
    if (g_guards++ == 0) {
        g_warnings = 0;
        g_previous = qInstallMessageHandler(failOnWarning);
    }
    m_tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelTesterGuard::~ModelTesterGuard()
{
    m_tester.reset();
    if (--g_guards == 0)
        qInstallMessageHandler(g_previous);
}

int ModelTesterGuard::warnings() const { return g_warnings; }

}  // namespace TestSupport
