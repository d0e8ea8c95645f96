// Holds the measuring thread at the end of the first row it measures until released: a
// simulated instrument measures a page faster than a click arrives, so a test that pauses a run
// inside it releases the gate only after pressing pause.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <Ivrolek/MeasureInterface.h>

namespace IvrolekTest {

class RowEndGate {
public:
    // The thread is held at most bound, so that a test that fails before releasing ends.
    explicit RowEndGate(std::chrono::milliseconds bound) : m_bound(bound)
    {
        Measure::MeasureInterface& mi = Measure::MeasureInterface::instance();
        m_connection = QObject::connect(
            &mi, &Measure::MeasureInterface::threadSignalMessageCallback, &mi,
            [this](int message, std::string, bool) { hold(message); }, Qt::DirectConnection);
    }
    ~RowEndGate()
    {
        QObject::disconnect(m_connection);
        release();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_holding; });
    }
    RowEndGate(const RowEndGate&) = delete;
    RowEndGate& operator=(const RowEndGate&) = delete;

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }

private:
    void hold(int message)
    {
        if (message != Measure::MessageRowFinished || QThread::currentThread() == QCoreApplication::instance()->thread())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_held)
            return;
        m_held = m_holding = true;
        m_wake.wait_for(lock, m_bound, [this] { return m_released; });
        m_holding = false;
        m_wake.notify_all();
    }

    std::chrono::milliseconds m_bound;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_held = false, m_holding = false, m_released = false;
    QMetaObject::Connection m_connection;
};

} // namespace IvrolekTest
