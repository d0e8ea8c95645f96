// Proxy styles over the application's style that change one answer each.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QProxyStyle>

namespace Tessary {

// Combo boxes use the platform's native popup list.
class PELLIX_EXPORT ComboBoxStyle : public QProxyStyle {
public:
    ComboBoxStyle();
    ~ComboBoxStyle() override;
    int styleHint(StyleHint inHint, const QStyleOption* inOption = nullptr, const QWidget* inWidget = nullptr,
                  QStyleHintReturn* outReturn = nullptr) const override;
};

// A pressed button's label does not move.
class PELLIX_EXPORT NoShiftStyle : public QProxyStyle {
public:
    NoShiftStyle();
    ~NoShiftStyle() override;
    int pixelMetric(PixelMetric inMetric, const QStyleOption* inOption = nullptr,
                    const QWidget* inWidget = nullptr) const override;
};

// Pressing Alt alone does not move the focus to the menu bar.
class PELLIX_EXPORT NoAltFocusMenuStyle : public QProxyStyle {
public:
    NoAltFocusMenuStyle();
    ~NoAltFocusMenuStyle() override;
    int styleHint(StyleHint inHint, const QStyleOption* inOption = nullptr, const QWidget* inWidget = nullptr,
                  QStyleHintReturn* outReturn = nullptr) const override;
};

}  // namespace Tessary
