// The message handler with its debug offer, the assertion reporter and the drawing functions.
#include "Pellix/MessageHandler.h"
#include "Pellix/TextFunctions.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace Tessary {

namespace {

std::atomic<int> gOptions{0};
// A message while a box is open (Qt's own, or one of another event handler) goes to the error
// stream instead of opening a second box.
thread_local bool gShowingBox = false;

bool IsTraced()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}

// Without a debugger attached, SIGTRAP would end the process: then nothing happens.
void BreakIntoDebugger()
{
    if (IsTraced())
        std::raise(SIGTRAP);
}

bool CanShowBox()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread() && !gShowingBox;
}

void ShowBox(QMessageBox::Icon inIcon, const char* inTitle, const QString& inMessage)
{
    gShowingBox = true;
    {
        QMessageBox box(inIcon, QString::fromLatin1(inTitle), inMessage + QStringLiteral("\n\nDo you want to debug this?"),
                        QMessageBox::Ok | QMessageBox::Cancel, nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        if (box.exec() == QMessageBox::Ok)
            BreakIntoDebugger();
    }
    gShowingBox = false;
}

void Handle(QtMsgType inType, const QMessageLogContext&, const QString& inMessage)
{
    int bit = 0;
    const char* title = nullptr;
    QMessageBox::Icon icon = QMessageBox::Warning;
    switch (inType) {
    case QtDebugMsg:
        bit = MessageHandler::ShowDebugInDialog;
        title = "Debug Message";
        break;
    case QtWarningMsg:
        bit = MessageHandler::ShowWarningInDialog;
        title = "Warning message";
        break;
    case QtCriticalMsg:
        bit = MessageHandler::ShowCriticalInDialog;
        title = "Critical message";
        icon = QMessageBox::Critical;
        break;
    case QtFatalMsg:
        bit = MessageHandler::ShowFatalInDialog;
        title = "Fatal message";
        icon = QMessageBox::Critical;
        break;
    default:
        return;
    }
    if ((gOptions.load() & bit) && CanShowBox()) {
        ShowBox(icon, title, inMessage);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title, ToStd(inMessage).c_str());
    std::fflush(stderr);
}

}  // namespace

void InstallMessageHandler(const MessageHandler::Options& inOptions)
{
    gOptions.store(static_cast<int>(inOptions));
    qInstallMessageHandler(&Handle);
}

void Assert(const char* inWhere, const char* inWhat, const char* inFile, int inLine)
{
    QMessageLogger().debug("ASSERT failure in %s: \"%s\", file %s, line %d", inWhere, inWhat, inFile, inLine);
}

void DrawTextElided(QPainter& ioPainter, const QRect& inRect, const QString& inText, QFlags<Qt::AlignmentFlag> inAlignment)
{
    const QFontMetrics metrics(ioPainter.font());
    QTextLayout layout(inText, ioPainter.font());
    QString shown;
    int height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(inRect.width());
        height += metrics.lineSpacing();
        if (inRect.height() < height + metrics.lineSpacing()) {
            shown += metrics.elidedText(inText.mid(line.textStart()), Qt::ElideRight, inRect.width());
            break;
        }
        shown += inText.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    ioPainter.drawText(inRect, static_cast<int>(inAlignment) | Qt::TextWordWrap, shown);
}

void DrawPixmapCentered(QPainter& ioPainter, const QPoint& inCentre, const QPixmap& inPixmap)
{
    ioPainter.drawPixmap(inCentre.x() - inPixmap.width() / 2, inCentre.y() - inPixmap.height() / 2, inPixmap);
}

}  // namespace Tessary
