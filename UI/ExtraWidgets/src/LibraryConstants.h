// Colours, object names, texts and image paths shared by the library's widgets.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace Tessary {
namespace Constants {

// Alignment selector.
QColor SelectorBackground();
QColor SelectorOuterFrame();
QColor SelectorInnerFrame();
QColor SelectorFrameHighlight();
QColor SelectorGuideLines();
QColor SelectorObjectFrame();
QColor SelectorReferenceFrame();
// Balloon widget.
QColor BalloonBorder();
// Gradient editor: dark and light.
QColor GradientEditorDark();
QColor GradientEditorLight();
// Status overlay: background, error text, text, button, button text, frame.
QColor StatusBackground();
QColor StatusError();
QColor StatusText();
QColor StatusButton();
QColor StatusButtonText();
QColor StatusFrame();

QString BottomBarObjectName();
QString SeparatorObjectName();
QString PercentageFormat();
QString LineSeparator();

QString LockNormalImage();
QString LockDisabledImage();
QString LockOpenNormalImage();
QString LockOpenDisabledImage();
QString ScalerSmallImage();
QString ScalerLargeImage();
QString LevelImage(char inKind, bool inOn);  // inKind 'R', 'G' or 'B'
QString StatusCloseNormalImage();
QString StatusCloseOverImage();
QString StatusInfoImage();
QString StatusWarningImage();
QString StatusOkImage();
QString TokenFieldButtonImage(int inState);  // 0 normal, 1 hovered, 2 pressed

// The event filter that makes a widget ignore the scroll wheel.
QObject* ScrollWheelBlocker();

}  // namespace Constants
}  // namespace Tessary
