// The coloured label of the ink chosen for linearising.
#include <HalvornCore/HVN_InkSwatch.h>

#include <HalvornCore/HVN_PrintingCondition.h>

#include <Brimtal/CVCALC_CInk.h>

// The curve set's ink lookup joins once the program's curve set is part of the library.
#if __has_include(<HalvornCore/HVN_CurveSet.h>)
#include <HalvornCore/HVN_CurveSet.h>
#define HALVORN_HAS_CURVE_SET 1
#endif

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace Halvic {
namespace {

unsigned int inkColour(const HVN_PrintingCondition& printingCondition, const std::string& inkName)
{
#ifdef HALVORN_HAS_CURVE_SET
    if (printingCondition.curveSet)
        return printingCondition.curveSet->findInk(inkName).GetRGBCode256(0);
#else
    (void)inkName;
    (void)printingCondition;
#endif
    return CorvaneCalculator::CVCALC_CInk::CyanInk().GetRGBCode256(0);
}

}  // namespace

QHBoxLayout* createInkSwatch(const HVN_PrintingCondition& printingCondition)
{
    std::string name;
    unsigned int colour = 0;
    const int index = printingCondition.indexSelectedForLinearizing;
    if (index >= 0 && static_cast<std::size_t>(index) < printingCondition.printUnits.size()) {
        name = printingCondition.printUnits[static_cast<std::size_t>(index)].inkData.inkName;
        colour = inkColour(printingCondition, name);
    }
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                      static_cast<int>(colour & 0xFF)));
    auto* colourLabel = new QLabel;
    colourLabel->setPixmap(QPixmap::fromImage(image));
    auto* nameLabel = new QLabel(QString::fromUtf8(name.c_str()));
    auto* layout = new QHBoxLayout;
    layout->addWidget(colourLabel);
    layout->addWidget(nameLabel);
    layout->addStretch();
    return layout;
}

}  // namespace Halvic
