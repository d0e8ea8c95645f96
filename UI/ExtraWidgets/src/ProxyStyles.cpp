// The three one-answer proxy styles.
#include "Pellix/ProxyStyles.h"

namespace Tessary {

ComboBoxStyle::ComboBoxStyle() : QProxyStyle() {}
ComboBoxStyle::~ComboBoxStyle() = default;

int ComboBoxStyle::styleHint(StyleHint inHint, const QStyleOption* inOption, const QWidget* inWidget,
                             QStyleHintReturn* outReturn) const
{
    if (inHint == SH_ComboBox_UseNativePopup)
        return 1;
    return QProxyStyle::styleHint(inHint, inOption, inWidget, outReturn);
}

NoShiftStyle::NoShiftStyle() : QProxyStyle() {}
NoShiftStyle::~NoShiftStyle() = default;

int NoShiftStyle::pixelMetric(PixelMetric inMetric, const QStyleOption* inOption, const QWidget* inWidget) const
{
    if (inMetric == PM_ButtonShiftHorizontal || inMetric == PM_ButtonShiftVertical)
        return 0;
    return QProxyStyle::pixelMetric(inMetric, inOption, inWidget);
}

NoAltFocusMenuStyle::NoAltFocusMenuStyle() : QProxyStyle() {}
NoAltFocusMenuStyle::~NoAltFocusMenuStyle() = default;

int NoAltFocusMenuStyle::styleHint(StyleHint inHint, const QStyleOption* inOption, const QWidget* inWidget,
                                   QStyleHintReturn* outReturn) const
{
    if (inHint == SH_MenuBar_AltKeyNavigation)
        return 0;
    return QProxyStyle::styleHint(inHint, inOption, inWidget, outReturn);
}

}  // namespace Tessary
