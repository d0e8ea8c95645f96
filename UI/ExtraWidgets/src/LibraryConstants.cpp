// The library-wide constants, made when the library loads.
#include "LibraryConstants.h"

#include <QEvent>

namespace Tessary {
namespace Constants {
namespace {

class WheelBlocker : public QObject {
public:
    bool eventFilter(QObject*, QEvent* inEvent) override { return inEvent->type() == QEvent::Wheel; }
};

}  // namespace

QColor SelectorBackground() { return QColor(255, 255, 255); }
QColor SelectorOuterFrame() { return QColor(151, 151, 151); }
QColor SelectorInnerFrame() { return QColor(210, 210, 210); }
QColor SelectorFrameHighlight() { return QColor(237, 237, 237); }
QColor SelectorGuideLines() { return QColor(227, 227, 227); }
QColor SelectorObjectFrame() { return QColor(99, 118, 242); }
QColor SelectorReferenceFrame() { return QColor(146, 146, 146); }
QColor BalloonBorder() { return QColor(178, 178, 178); }
QColor GradientEditorDark() { return QColor(99, 99, 99); }
QColor GradientEditorLight() { return QColor(205, 205, 205); }
QColor StatusBackground() { return QColor(43, 43, 43, 216); }
QColor StatusError() { return QColor(Qt::red); }
QColor StatusText() { return QColor(Qt::white); }
QColor StatusButton() { return QColor(85, 85, 85); }
QColor StatusButtonText() { return QColor(255, 255, 255); }
QColor StatusFrame() { return QColor(188, 188, 188); }

QString BottomBarObjectName() { return QStringLiteral("BottomBar"); }
QString SeparatorObjectName() { return QStringLiteral("Separator"); }
QString PercentageFormat() { return QStringLiteral("%1 %"); }
QString LineSeparator() { return QStringLiteral("\n"); }

QString LockNormalImage() { return QStringLiteral(":/Tessary/Lock_Normal.png"); }
QString LockDisabledImage() { return QStringLiteral(":/Tessary/Lock_Disabled.png"); }
QString LockOpenNormalImage() { return QStringLiteral(":/Tessary/LockOpen_Normal.png"); }
QString LockOpenDisabledImage() { return QStringLiteral(":/Tessary/LockOpen_Disabled.png"); }
QString ScalerSmallImage() { return QStringLiteral(":/Tessary/Scaler_Small.png"); }
QString ScalerLargeImage() { return QStringLiteral(":/Tessary/Scaler_Large.png"); }

QString LevelImage(char inKind, bool inOn)
{
    return QStringLiteral(":/Tessary/Level%1_%2.png").arg(QLatin1Char(inKind)).arg(inOn ? "On" : "Off");
}

QString StatusCloseNormalImage() { return QStringLiteral(":/Tessary/StatusDialog_Close_Normal.png"); }
QString StatusCloseOverImage() { return QStringLiteral(":/Tessary/StatusDialog_Close_Over.png"); }
QString StatusInfoImage() { return QStringLiteral(":/Tessary/StatusDialog_Info.png"); }
QString StatusWarningImage() { return QStringLiteral(":/Tessary/StatusDialog_Warning.png"); }
QString StatusOkImage() { return QStringLiteral(":/Tessary/StatusDialog_Ok.png"); }

QString TokenFieldButtonImage(int inState)
{
    static const char* const names[] = {"Normal", "Over", "Pressed"};
    return QStringLiteral(":/Tessary/TokenfieldButton_%1.png").arg(names[inState < 0 || inState > 2 ? 0 : inState]);
}

QObject* ScrollWheelBlocker()
{
    static WheelBlocker blocker;
    return &blocker;
}

}  // namespace Constants
}  // namespace Tessary
