// A Progress that is also a Qt object: notifications made on any thread are delivered on the
// thread that owns the object, where the ordinary Progress signals then fire.
#pragma once

#include <Forvani/Forvani_export.h>
#include <Jubrell/Progress.h>

#include <QObject>

#include <string>

class FORVANI_EXPORT ProgressQObject : public QObject, public Progress {
    Q_OBJECT
public:
    // A root progress; the Qt object has the given parent.
    explicit ProgressQObject(QObject* parent = nullptr);
    // A child of a Progress (range from the parent's percent to 100, messages propagated).
    explicit ProgressQObject(Progress* parent);
    ProgressQObject(Progress* parent, double start, double end, bool propagateMessages);
    ~ProgressQObject() override;

signals:
    void _signalPercentSet(double percent);
    void _signalMessageSet(std::string message);
    void _signalTitleSet(std::string title);
    void _signalCancelled();
    void _signalMessageLogged(Progress::LogMessageType type, std::string text);

protected:
    void doSignalTitleSet(const std::string& title) override;
    void doSignalPercentSet(double percent) override;
    void doSignalMessageSet(const std::string& message) override;
    void doSignalCancelled() override;
    void doSignalMessageLogged(LogMessageType type, const std::string& text) override;

private:
    void makePrivateConnections();
    void _onPercentSet(double percent);
    void _onMessageSet(const std::string& message);
    void _onTitleSet(const std::string& title);
    void _onCancelled();
    void _onMessageLogged(LogMessageType type, const std::string& text);

    // The last percent announced on the owning thread.
    double lastAnnouncedPercent = -1.0;
};
