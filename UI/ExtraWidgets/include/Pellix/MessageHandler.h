// Qt's message output with optional message boxes, the assertion reporter and two drawing
// functions.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QFlags>
#include <QString>

class QPainter;
class QPixmap;
class QPoint;
class QRect;

namespace Tessary {
namespace MessageHandler {

// The severities shown in a message box; the others go to the standard error stream.
enum Option {
    ShowDebugInDialog = 1,
    ShowWarningInDialog = 2,
    ShowCriticalInDialog = 4,
    ShowFatalInDialog = 8,
};
Q_DECLARE_FLAGS(Options, Option)

}  // namespace MessageHandler

// Stores the options and installs the library's handler as Qt's message handler. Boxes are
// shown only for messages of the GUI thread; the others always go to the error stream.
PELLIX_EXPORT void InstallMessageHandler(const MessageHandler::Options& inOptions);

// Logs "ASSERT failure in <where>: "<what>", file <file>, line <line>" as a debug message.
PELLIX_EXPORT void Assert(const char* inWhere, const char* inWhat, const char* inFile, int inLine);

// Draws the text word-wrapped into the rectangle, the last line that fits elided at its end.
PELLIX_EXPORT void DrawTextElided(QPainter& ioPainter, const QRect& inRect, const QString& inText,
                                  QFlags<Qt::AlignmentFlag> inAlignment);

// Draws the pixmap centred on the point (the halves rounded toward zero).
PELLIX_EXPORT void DrawPixmapCentered(QPainter& ioPainter, const QPoint& inCentre, const QPixmap& inPixmap);

}  // namespace Tessary

Q_DECLARE_OPERATORS_FOR_FLAGS(Tessary::MessageHandler::Options)
