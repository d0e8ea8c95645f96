// The word-wrapping label.
#include "Pellix/WrappedLabel.h"

#include <QFontMetrics>

namespace Tessary {

WrappedLabel::WrappedLabel(const QString& inText, QWidget* inParent) : QLabel(inText, inParent) { setWordWrap(true); }

WrappedLabel::~WrappedLabel() = default;

int WrappedLabel::heightForWidth(int inWidth) const
{
    return fontMetrics().boundingRect(QRect(0, 0, inWidth, 1000), Qt::TextWordWrap, text()).height();
}

}  // namespace Tessary
