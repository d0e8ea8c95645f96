// The measuring run shared by the measuring frames.
#include "PanelRun.h"

#include "LocalText.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace Measure {
namespace Panel {

MessageOutcome measurementMessage(Message kind, const std::string& text, unsigned int pages, unsigned int page,
                                  int lastKind, const QString& shownText)
{
    MessageOutcome out;
    const auto measuring = [&out](const QString& shown) {
        out.state = StateMeasuring;
        out.text = shown;
    };
    switch (kind) {
    case MessageError:
        out.state = StateMeasureError;
        // The controller's own texts have their entries in the table too.
        out.text = localText(text.c_str());
        break;
    case MessagePositioning:
        measuring(localText("Positioning..."));
        break;
    case MessageMeasuring:
        measuring(localText("Measuring..."));
        break;
    case MessagePlacePage:
        if (pages > 1)
            measuring(localText("Place page %1 on the table and click 'Start' to continue.").arg(page + 1));
        else
            measuring(localText("Place control strip on the table and click 'Start' to continue."));
        break;
    case MessageFirstReferencePoint:
        measuring(localText("Place the meter on the first reference point and click 'Start' to continue."));
        break;
    case MessageSecondReferencePoint:
        measuring(localText("Place the meter on the second reference point and click 'Start' to continue."));
        break;
    case MessageThirdReferencePoint:
        measuring(localText("Place the meter on the third reference point and click 'Start' to continue."));
        break;
    case MessageMeasureRow: {
        QString shown = localText("Put the meter on the highlighted row and hold the button to measure.");
        if (lastKind == MessageError) {
            shown = shownText + QLatin1Char('\n') + shown;
            out.beeps = 3;
        } else {
            out.beeps = 1;
        }
        measuring(shown);
        break;
    }
    case MessageConnecting:
        measuring(localText("Connecting..."));
        break;
    case MessageCalibrating:
        measuring(localText("Calibrating..."));
        break;
    case MessageCalibrationWaiting:
        measuring(localText("Put the meter on the reference and click 'Start' to start calibration."));
        break;
    case MessageCanceling:
        measuring(localText("Canceling measurement..."));
        break;
    case MessageCanceled:
        out.state = StateReadyToMeasure;
        out.text = localText("Measurement canceled.");
        break;
    case MessagePausing:
        measuring(localText("Pausing measurement..."));
        break;
    case MessagePaused:
        out.state = StatePaused;
        out.text = localText("Measurement paused.");
        break;
    case MessageMeasured:
        if (pages > 0 && page < pages - 1) {
            out.nextPage = true;
            out.state = StatePaused;
            out.text = localText("Finished measuring page %1. Click 'Start' to continue.").arg(page + 1);
        } else {
            out.state = StateMeasurementDone;
        }
        break;
    default:
        break;
    }
    return out;
}

void beep(int times)
{
    for (int i = 0; i < times; ++i) {
        if (i > 0)
            QThread::msleep(200);
        QApplication::beep();
    }
}

namespace {

// The process's folder is handed between the copies of this code through the environment,
// tagged with the process id so that a child process makes its own. It is taken over only
// while it is still a directory of ours that nobody else can enter.
const char* const kFolderVariable = "HALVORN_MEASURE_PRIVATE_TMPDIR";

bool isOurPrivateFolder(const QByteArray& path)
{
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 0777) == 0700;
}

} // namespace

const std::string& privateTemporaryFolder(int& error)
{
    static int made = 0;
    static const std::string folder = [] {
        const QByteArray tag = QByteArray::number(static_cast<qlonglong>(getpid())) + ':';
        const QByteArray handed = qgetenv(kFolderVariable);
        if (handed.startsWith(tag) && isOurPrivateFolder(handed.mid(tag.size())))
            return QFile::decodeName(handed.mid(tag.size())).toUtf8().toStdString();
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/ubrisset-XXXXXX"));
        if (!mkdtemp(pattern.data())) {
            made = errno;
            return std::string();
        }
        qputenv(kFolderVariable, tag + pattern);
        return QFile::decodeName(pattern).toUtf8().toStdString();
    }();
    error = made;
    return folder;
}

std::string autoMeasurementFile(const std::string& folder, const std::string& layoutName, int count)
{
    const QString base = QFileInfo(QString::fromUtf8(layoutName.c_str())).completeBaseName();
    return QStringLiteral("%1/%2__%3.it8")
        .arg(QString::fromUtf8(folder.c_str()), base, QStringLiteral("AutoMeas_%1").arg(count))
        .toUtf8()
        .toStdString();
}

} // namespace Panel
} // namespace Measure
