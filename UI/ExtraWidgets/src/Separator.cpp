// The separator line.
#include "Pellix/Separator.h"

namespace Tessary {

Separator::Separator(QWidget* inParent, Qt::Orientation inOrientation) : QFrame(inParent)
{
    setFrameShape(inOrientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    setForegroundRole(QPalette::Mid);
}

Separator::~Separator() = default;

}  // namespace Tessary
