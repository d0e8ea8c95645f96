// The min-dot control strip: geometry, clicks and tooltips by real events, the painted outline,
// icons and tints.
#include "TechnologyFixture.h"

#include <HalvornWizard/HVN_MinDotControlStrip.h>

#include <HalvornCore/HVN_Localization.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Halvic;
using namespace HalvornTest;

namespace {

// Four rows (the first the reference row) and twelve columns: paper, 2 to 20, solid.
class Strip : public TechnologyTest {
protected:
    void SetUp() override
    {
        TechnologyTest::SetUp();
        // Made once the installation is in place: the icons come from its resources.
        owned = std::make_unique<HVN_MinDotControlStrip>();
        strip = owned.get();
        strip->resize(600, 300);
        strip->setDotPopulationsAndMinDots(rows, columns);
        std::vector<HVN_StripPatch> patches;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 1; c + 1 < columns.size(); ++c) {
                HVN_StripPatch patch;
                patch.toneValue = 0.01 * columns[c] * rows[r];
                patch.selectable = c % 2 == 0;
                patch.rejected = c == 3;
                patch.recommended = c == 5 || (c == 3 && r == 2);
                patch.toolTip = "tip " + std::to_string(r) + "/" + std::to_string(c);
                patches.push_back(patch);
            }
        strip->setPatches(patches);
    }
    // Paints the strip, which also fixes the cell size for clicks and tooltips.
    QImage render()
    {
        QImage image(strip->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        strip->render(&image);
        return image;
    }
    QPoint centre(int row, int column) const
    {
        const int pitch = strip->patchSize() + 2;
        return QPoint(20 + (column + 1) * pitch + strip->patchSize() / 2, 20 + (row + 1) * pitch + strip->patchSize() / 2);
    }

    const std::vector<DotPopulationType> rows{1.0f, 1.0f, 0.5f, 0.25f};
    const std::vector<MinDotType> columns{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 100};
    std::unique_ptr<HVN_MinDotControlStrip> owned;
    HVN_MinDotControlStrip* strip = nullptr;
};

}  // namespace

TEST_F(Strip, CellSizeFromTheWidgetAndTheGrid)
{
    EXPECT_EQ(HVN_MinDotControlStrip::cellSize(600, 300, 4, 12, 20, 60), 41);  // min(48, 41.5)
    EXPECT_EQ(HVN_MinDotControlStrip::cellSize(2000, 1500, 4, 12, 20, 60), 60);
    EXPECT_EQ(HVN_MinDotControlStrip::cellSize(600, 900, 4, 6, 20, 60), 60);    // min(168, 77.1)
    EXPECT_EQ(HVN_MinDotControlStrip::cellSize(600, 300, 5, 12, 20, 60), 40);   // min(40, 41.5)
    render();
    EXPECT_EQ(strip->patchSize(), 41);
    strip->resize(2000, 1500);
    render();
    EXPECT_EQ(strip->patchSize(), 60);
}

TEST_F(Strip, LeftClicksOnPatchCellsEmitValues)
{
    strip->show();
    render();
    std::vector<std::pair<float, unsigned>> spy;
    QObject::connect(strip, &HVN_MinDotControlStrip::selectionChanged,
                     [&spy](DotPopulationType row, MinDotType column) { spy.emplace_back(row, column); });
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, centre(2, 10));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0].first, 0.5f);
    EXPECT_EQ(spy[0].second, 20u);
    // Flags do not matter: a cell that is not selectable emits too.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, centre(3, 1));
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[1].first, 0.25f);
    EXPECT_EQ(spy[1].second, 2u);

    struct Miss {
        const char* what;
        int row;
        int column;
        Qt::MouseButton button;
    };
    for (const Miss& miss : {Miss{"reference row", 0, 4, Qt::LeftButton}, Miss{"paper column", 1, 0, Qt::LeftButton},
                             Miss{"solid column", 1, 11, Qt::LeftButton}, Miss{"header row", -1, 4, Qt::LeftButton},
                             Miss{"header column", 2, -1, Qt::LeftButton}, Miss{"beyond the grid", 6, 4, Qt::LeftButton},
                             Miss{"right button", 2, 4, Qt::RightButton}}) {
        QTest::mouseClick(strip, miss.button, Qt::NoModifier, centre(miss.row, miss.column));
        EXPECT_EQ(spy.size(), 2) << miss.what;
    }
    // The strip keeps its selection; the page answers.
    EXPECT_EQ(strip->selectedRow(), -1);
}

TEST_F(Strip, TooltipsOfPatchCells)
{
    strip->show();
    render();
    // A help event shows the cell's tooltip; off the patch cells nothing is shown.
    auto shown = [&](int row, int column) {
        const QPoint position = centre(row, column);
        QHelpEvent help(QEvent::ToolTip, position, strip->mapToGlobal(position));
        EXPECT_TRUE(QApplication::sendEvent(strip, &help));
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(shown(2, 4), QString("tip 2/4"));
    EXPECT_EQ(shown(3, 7), QString("tip 3/7"));
    auto tipAt = [&](int row, int column) { return strip->toolTipAt(centre(row, column)); };
    EXPECT_EQ(tipAt(2, 4), QString("tip 2/4"));
    EXPECT_EQ(tipAt(0, 1), QString("tip 0/1"));
    EXPECT_EQ(tipAt(1, 0), QString());
    EXPECT_EQ(tipAt(1, 11), QString());
    EXPECT_EQ(tipAt(-1, 3), QString());
    // A patch list shorter than the grid: no tooltip for the missing cells.
    std::vector<HVN_StripPatch> few(3);
    few[2].toolTip = "third";
    strip->setPatches(few);
    EXPECT_EQ(tipAt(0, 3), QString("third"));
    EXPECT_EQ(tipAt(2, 3), QString());
}

TEST_F(Strip, OutlineIconsAndReference)
{
    strip->setSelection(2, 5);
    QImage image = render();
    const int size = strip->patchSize();
    const int pitch = size + 2;
    const QRect cell(20 + 6 * pitch, 20 + 3 * pitch, size, size);
    const QColor green(18, 196, 18);
    EXPECT_EQ(image.pixelColor(cell.left(), cell.center().y()), green);
    EXPECT_EQ(image.pixelColor(cell.right(), cell.center().y()), green);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top()), green);
    TestSupport::expectMatchesReference(image, "technology-strip");

    // The recommended and rejected cell (row 2, column 3) shows the ok icon, the rejected
    // one (row 1, column 3) the not-ok icon, both at (x + half - 8, y + half).
    const QImage ok(QString::fromStdString(getResourceFilePath("status-ok-16h.png")));
    const QImage nok(QString::fromStdString(getResourceFilePath("status-nok-16h.png")));
    ASSERT_FALSE(ok.isNull());
    ASSERT_FALSE(nok.isNull());
    const int half = size / 2;
    auto iconPixel = [&](int row, int column) {
        return image.pixelColor(20 + (column + 1) * pitch + half - 8 + 2, 20 + (row + 1) * pitch + half + 7);
    };
    EXPECT_EQ(iconPixel(2, 3), ok.pixelColor(2, 7));
    EXPECT_EQ(iconPixel(1, 3), nok.pixelColor(2, 7));
    EXPECT_NE(ok.pixelColor(2, 7), nok.pixelColor(2, 7));

    strip->setSelection(-1, -1);
    image = render();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_NE(image.pixelColor(x, y), green) << x << "," << y;
}

TEST_F(Strip, ToneTextsAndTints)
{
    EXPECT_EQ(HVN_MinDotControlStrip::toneText(0.0523), QString("5.2"));
    EXPECT_EQ(HVN_MinDotControlStrip::toneText(0.0), QString("0.0"));
    EXPECT_EQ(HVN_MinDotControlStrip::toneText(1.0), QString("100.0"));

    struct Tint {
        unsigned value;
        unsigned largest;
        float population;
        int alpha;
    };
    // trunc(value / largest * 128 * population), 0 for largest 0, never above 255.
    for (const Tint& t : {Tint{0, 40, 1.0f, 0}, Tint{20, 40, 1.0f, 64}, Tint{40, 40, 1.0f, 128},
                          Tint{40, 40, 0.5f, 64}, Tint{30, 40, 0.25f, 24}, Tint{50, 40, 1.0f, 160},
                          Tint{7, 3, 1.0f, 255}, Tint{20, 0, 1.0f, 0}, Tint{0, 0, 0.5f, 0}})
        EXPECT_EQ(HVN_MinDotControlStrip::tintAlpha(t.value, t.largest, t.population), t.alpha)
            << t.value << "/" << t.largest << "*" << t.population;

    // The largest tint is the largest value below the limit 50 ever given; it never shrinks.
    HVN_MinDotControlStrip fresh;
    EXPECT_EQ(fresh.largestTintValue(), 0u);
    fresh.setDotPopulationsAndMinDots({1.0f}, {0, 100});
    EXPECT_EQ(fresh.largestTintValue(), 0u);
    fresh.setDotPopulationsAndMinDots({1.0f}, {0, 30, 50, 100});
    EXPECT_EQ(fresh.largestTintValue(), 30u);
    fresh.setDotPopulationsAndMinDots({1.0f}, {0, 20, 49, 100});
    EXPECT_EQ(fresh.largestTintValue(), 49u);
    fresh.setDotPopulationsAndMinDots({1.0f}, {0, 10, 100});
    EXPECT_EQ(fresh.largestTintValue(), 49u);

    // Only paper and solid: the paper column is transparent, the solid one black.
    HVN_MinDotControlStrip bare;
    bare.resize(300, 200);
    bare.setDotPopulationsAndMinDots({1.0f, 1.0f}, {0, 100});
    QImage image(bare.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bare.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int size = bare.patchSize();
    const int pitch = size + 2;
    EXPECT_EQ(image.pixelColor(20 + pitch + size / 2, 20 + 2 * pitch + size / 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20 + 2 * pitch + size / 2, 20 + 2 * pitch + size / 2), QColor(Qt::black));
}
