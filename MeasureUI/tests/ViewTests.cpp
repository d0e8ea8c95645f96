// The chart view: scene as a user sees it, patch colours read from the screen, settings,
// selection by mouse and by program, and model changes from a worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <Ivrolek/View.h>

#include "Installation.h"
#include "Patch.h"
#include "SelectionFrame.h"

using Measure::LabValue;
using Measure::Measurement;
using Measure::Model;
using Measure::Patch;
using Measure::RGBValue;
using Measure::View;

namespace {

const char kTable[] = "FOGRA39L table";

Measurement colour(unsigned char r, unsigned char g, unsigned char b)
{
    return Measurement(RGBValue(r, g, b), LabValue(50, 0, 0));
}

std::vector<Patch*> patchesOf(const View& view)
{
    std::vector<Patch*> patches;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* patch = dynamic_cast<Patch*>(item))
            patches.push_back(patch);
    return patches;
}

Patch* patchNamed(const View& view, unsigned int x, unsigned int y)
{
    for (Patch* patch : patchesOf(view))
        if (patch->objectName() == QStringLiteral("Measure_View_Patch_%1_%2").arg(x).arg(y))
            return patch;
    return nullptr;
}

// The viewport pixel at the centre of a patch.
QPoint centreOf(const View& view, const Patch* patch)
{
    return view.mapFromScene(patch->sceneBoundingRect().center());
}

QColor pixel(View& view, const QPoint& at)
{
    return view.viewport()->grab().toImage().pixelColor(at);
}

class IvrolekView : public ::testing::Test {
protected:
    std::shared_ptr<Model> chart(int samples, int rows, int columns, int pages)
    {
        const std::string name = "view chart " + std::to_string(++counter);
        EXPECT_TRUE(IvrolekTest::addChart(name, IvrolekTest::chartText(samples, rows, columns, pages)));
        std::shared_ptr<Model> model = Model::newFromLayout(name, "");
        EXPECT_EQ(model->error(), Model::NoError);
        return model;
    }

    IvrolekTest::Installation installation;
    int counter = 0;
};

TEST_F(IvrolekView, TableLayoutScene)
{
    const std::shared_ptr<Model> model = Model::newFromLayout(kTable, "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    ASSERT_NE(view.scene(), nullptr);
    EXPECT_EQ(view.layoutType(), Measure::ChartLayout);
    // 28 columns and 21 rows of 14-unit patches inside a margin of 28.
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(0, 0, 2 * 28 + 28 * 14, 2 * 28 + 21 * 14));
    EXPECT_EQ(view.scene()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_EQ(patchesOf(view).size(), 588u);
    ASSERT_NE(patchNamed(view, 27, 20), nullptr);
    EXPECT_EQ(patchNamed(view, 27, 20)->sceneBoundingRect().topLeft(), QPointF(28 + 27 * 14, 28 + 20 * 14));
    EXPECT_EQ(view.sizeHint(), QSize(448 + 2 * view.frameWidth(), 350 + 2 * view.frameWidth()));
    EXPECT_EQ(view.nrPages(), 3u);
}

TEST_F(IvrolekView, GridLayoutHasNoMarginOnBlack)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("IO_Table_CMYK", "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    view.setLayoutType(Measure::GridLayout);
    ASSERT_EQ(view.layoutType(), Measure::GridLayout);
    EXPECT_EQ(view.scene()->backgroundBrush().color(), QColor(Qt::black));
    const QRectF r = view.scene()->sceneRect();
    EXPECT_EQ(r.topLeft(), QPointF(0, 0));
    for (Patch* patch : patchesOf(view)) {
        EXPECT_LE(patch->sceneBoundingRect().right(), r.right() + 1);
        EXPECT_GE(patch->sceneBoundingRect().left(), 0.0);
    }
    ASSERT_NE(patchNamed(view, 0, 0), nullptr);
    EXPECT_EQ(patchNamed(view, 0, 0)->sceneBoundingRect().topLeft(), QPointF(0, 0));
}

TEST_F(IvrolekView, TooltipLocale)
{
    const std::shared_ptr<Model> model = chart(4, 2, 2, 1);
    const QString point = QLocale().decimalPoint();
    const auto row = [&point](const char* letter, int value) {
        return QStringLiteral("<tr>") + (letter ? QStringLiteral("<td>") + letter + QStringLiteral(":</td>") : QString()) +
               QStringLiteral("<td align=\"right\">") + QString::number(value) + point + QStringLiteral("0%</td></tr>");
    };
    {
        View view(model);
        // Sample 1: cyan 1, magenta 0, yellow 10, black 0.
        EXPECT_EQ(patchNamed(view, 1, 0)->toolTip(),
                  "<div><table>" + row(nullptr, 1) + row(nullptr, 0) + row(nullptr, 10) + row(nullptr, 0));
    }
    View::setTooltipTranslator([](TCMS::InkSet) { return std::string("CMYK"); });
    View view(model);
    EXPECT_EQ(patchNamed(view, 1, 0)->toolTip(),
              "<div><table>" + row("C", 1) + row("M", 0) + row("Y", 10) + row("K", 0));
    View::setTooltipTranslator({});
}

TEST_F(IvrolekView, ColoursOnScreen)
{
    const std::shared_ptr<Model> model = chart(4, 2, 2, 1);
    ASSERT_EQ(model->addMeasurement(0, Measure::AnyMeasurementType, colour(0, 0, 255), false, "ref"), 0);
    View view(model);
    view.resize(300, 300);
    view.setMeasurementType(View::MeasurementByName, Measure::Measured, "ref");
    view.setSelectOnDataChanged(false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Patch* patch = patchNamed(view, 0, 0);
    ASSERT_NE(patch, nullptr);
    const QRectF r = patch->sceneBoundingRect();
    const QPoint upperLeft = view.mapFromScene(r.topLeft() + QPointF(3, 3));
    const QPoint lowerRight = view.mapFromScene(r.bottomRight() - QPointF(3, 3));

    // Single mode: colour1 until colour2 arrives.
    EXPECT_EQ(pixel(view, upperLeft), QColor(0, 0, 255));
    EXPECT_EQ(pixel(view, lowerRight), QColor(0, 0, 255));
    ASSERT_EQ(model->addMeasurement(0, Measure::Measured, colour(255, 0, 0), true, ""), 0);
    EXPECT_EQ(pixel(view, upperLeft), QColor(255, 0, 0));
    EXPECT_EQ(pixel(view, lowerRight), QColor(255, 0, 0));

    view.setViewMode(View::ViewSplit);
    patch = patchNamed(view, 0, 0);
    EXPECT_EQ(pixel(view, upperLeft), QColor(0, 0, 255));
    EXPECT_EQ(pixel(view, lowerRight), QColor(255, 0, 0));

    // Grey-out of unmeasured patches: 30 % of the distance to white, grey outline, below the rest.
    ASSERT_EQ(model->addMeasurement(1, Measure::AnyMeasurementType, colour(0, 0, 255), false, "ref"), 0);
    view.setGreyOutMode(View::GreyOutUnmeasured);
    Patch* measured = patchNamed(view, 0, 0);
    Patch* unmeasured = patchNamed(view, 1, 0);
    EXPECT_FALSE(measured->isGreyedOut());
    EXPECT_TRUE(unmeasured->isGreyedOut());
    EXPECT_EQ(measured->zValue(), 1.0);
    EXPECT_EQ(unmeasured->zValue(), 0.0);
    EXPECT_EQ(unmeasured->pen().color(), QColor(Qt::gray));
    // 255 - 255 * 0.3 + 0.5 = 179.
    EXPECT_EQ(pixel(view, centreOf(view, unmeasured)), QColor(179, 179, 255));
    view.selectSample(0, false, false);
    EXPECT_EQ(view.scene()->items().size() > 0, true);
    bool frameFound = false;
    for (QGraphicsItem* item : view.scene()->items())
        if (dynamic_cast<Measure::SelectionFrame*>(item)) {
            frameFound = true;
            EXPECT_EQ(item->zValue(), 2.0);
        }
    EXPECT_TRUE(frameFound);
}

TEST_F(IvrolekView, SettingsTable)
{
    const std::shared_ptr<Model> model = Model::newFromLayout("IO_Table_CMYK", "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    QSignalSpy settings(&view, SIGNAL(viewSettingsChanged()));

    view.setLayoutType(Measure::GridLayout);
    view.setLayoutType(Measure::DefaultLayout);
    EXPECT_EQ(view.layoutType(), model->defaultLayoutType());
    view.setLayoutType(static_cast<Measure::LayoutType>(7));
    EXPECT_EQ(view.layoutType(), model->defaultLayoutType());
    EXPECT_EQ(settings.count(), 3);

    view.setMeasurementType(View::MeasurementByName, Measure::Measured, "", "");
    EXPECT_EQ(view.measurementType1(), -1);
    EXPECT_EQ(view.measurementType2(), Measure::Measured);

    const unsigned int pages = view.nrPages();
    ASSERT_GT(pages, 0u);
    installation.log().clear();
    EXPECT_EQ(view.setPage(pages), -1);
    EXPECT_EQ(installation.log().errors(),
              std::vector<std::string>{"Error creating Measure::setPage: invalid page"});
    const QGraphicsScene* before = view.scene();
    EXPECT_EQ(view.setPage(view.page()), 0);
    EXPECT_NE(view.scene(), before);

    view.setScaling(2.0);
    EXPECT_EQ(view.scaling(), 2.0);
    EXPECT_EQ(view.scalingMode(), View::ScaleNone);

    // Fit: the whole scene inside the viewport; fit-width: the rectangle of the widget's width
    // and the scene's width in the widget's proportions. Both follow a resize.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QRectF r = view.scene()->sceneRect();
    view.setScalingMode(View::ScaleFit);
    for (const QSize size : {QSize(200, 500), QSize(500, 300)}) {
        view.resize(size);
        QResizeEvent resize(view.size(), QSize());
        QApplication::sendEvent(&view, &resize);
        const double fit = std::min(view.viewport()->width() / r.width(), view.viewport()->height() / r.height());
        EXPECT_NEAR(view.scaling(), fit, 0.05) << size.width();
    }
    view.setScalingMode(View::ScaleFitWidth);
    view.resize(400, 500);
    QResizeEvent resize(view.size(), QSize());
    QApplication::sendEvent(&view, &resize);
    const double w = view.width();
    const double fitWidth = std::min(view.viewport()->width() / w,
                                     view.viewport()->height() / (r.width() * view.height() / w));
    EXPECT_NEAR(view.scaling(), fitWidth, 0.05);
}

TEST_F(IvrolekView, SelectionByClick)
{
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    for (unsigned int s = 0; s < 4; ++s)
        ASSERT_EQ(model->addMeasurement(s, Measure::Measured, colour(10, 10, 10), false, ""), 0);
    View view(model);
    view.setMeasurementType(Measure::AnyMeasurementType, Measure::Measured);
    view.setGreyOutMode(View::GreyOutUnmeasured);
    view.setSelectionMode(View::SelectionClick);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    std::vector<unsigned int> emitted;
    view.signalSelectionChanged.connect([&emitted](unsigned int s) { emitted.push_back(s); });

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, patchNamed(view, 5, 0)));
    EXPECT_EQ(view.selectedSample(), Measure::Sample::sInvalidNr);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, patchNamed(view, 4, 0)));
    EXPECT_EQ(view.selectedSample(), 4u);
    EXPECT_EQ(emitted, std::vector<unsigned int>{4});
    EXPECT_EQ(view.selectedRow(), 0u);

    view.resetSelection();
    EXPECT_EQ(view.selectedSample(), Measure::Sample::sInvalidNr);
    EXPECT_EQ(view.selectedRow(), 0u);
}

TEST_F(IvrolekView, SelectionByHover)
{
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    View view(model);
    view.setSelectionMode(View::SelectionHover);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    std::vector<unsigned int> emitted;
    view.signalSelectionChanged.connect([&emitted](unsigned int s) { emitted.push_back(s); });

    QTest::mouseMove(view.viewport(), centreOf(view, patchNamed(view, 1, 0)));
    QTest::mouseMove(view.viewport(), centreOf(view, patchNamed(view, 2, 0)));
    EXPECT_EQ(emitted, (std::vector<unsigned int>{1, 2}));
    EXPECT_EQ(view.selectedSample(), 2u);

    const QPoint at = centreOf(view, patchNamed(view, 2, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(view.selectionFixed());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(view.selectionFixed());
    QTest::mousePress(view.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(view.selectionFixed());

    // Program selection of the selected sample with fix and emit fixes without announcing it.
    emitted.clear();
    view.selectSample(2, true, true);
    EXPECT_TRUE(emitted.empty());
    view.selectSample(5, false, true);
    EXPECT_EQ(emitted, std::vector<unsigned int>{5});
}

TEST_F(IvrolekView, FramePens)
{
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    View view(model);
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.selectSample(3, false, false);
    Measure::SelectionFrame* frame = nullptr;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* f = dynamic_cast<Measure::SelectionFrame*>(item))
            frame = f;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->redPen().width(), 2);
    EXPECT_EQ(frame->whitePen().width(), 4);
    EXPECT_EQ(frame->blackPen().width(), 2);
    for (double scaling : {1.0, 4.0}) {
        view.setScaling(scaling);
        const std::vector<QLineF> lines = frame->cornerLines();
        ASSERT_EQ(lines.size(), 8u);
        for (const QLineF& line : lines)
            EXPECT_DOUBLE_EQ(line.length(), scaling == 4.0 ? 8.0 : 4.0);
    }
    view.setPatchSelectionStyle(View::FrameCornerSquares);
    EXPECT_EQ(frame->whitePen().width(), 2);
    EXPECT_EQ(frame->blackPen().width(), 1);

    view.setSelectionUnit(View::SelectRow);
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* f = dynamic_cast<Measure::SelectionFrame*>(item))
            frame = f;
    EXPECT_EQ(frame->whitePen().width(), 4);
    // The row's frame spans from its first patch to its last.
    EXPECT_EQ(frame->sceneBoundingRect().width() > 7 * 8.0, true);
}

TEST_F(IvrolekView, WorkerThreadChanges)
{
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    View view(model);
    view.setMeasurementType(Measure::AnyMeasurementType, Measure::Measured);
    view.selectSample(0, false, false);
    const QGraphicsScene* scene = view.scene();
    QSignalSpy changed(model.get(), SIGNAL(dataChanged(unsigned int)));
    std::thread worker([&model] { model->addMeasurement(3, Measure::Measured, colour(200, 0, 0), true, ""); });
    worker.join();
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(view.scene(), scene);
    EXPECT_EQ(patchNamed(view, 3, 0)->lowerRightBrush().color(), QColor(200, 0, 0));
    EXPECT_EQ(view.selectedSample(), 4u);

    QSignalSpy settings(&view, SIGNAL(viewSettingsChanged()));
    std::thread setter([&view] { view.setViewMode(View::ViewSplit); });
    setter.join();
    // Emitted on the worker; the rebuild comes queued to the GUI thread.
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(view.scene(), scene);
    EXPECT_TRUE(QTest::qWaitFor([&view, scene] { return view.scene() != scene; }, 10000));
    EXPECT_EQ(view.selectedSample(), 4u);
}

} // namespace

namespace {

std::vector<QGraphicsSimpleTextItem*> textsOf(const View& view)
{
    std::vector<QGraphicsSimpleTextItem*> texts;
    for (QGraphicsItem* item : view.scene()->items(Qt::AscendingOrder))
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            texts.push_back(text);
    std::sort(texts.begin(), texts.end(), [](const QGraphicsSimpleTextItem* a, const QGraphicsSimpleTextItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y() : a->pos().x() < b->pos().x();
    });
    return texts;
}

TEST_F(IvrolekView, StripRowNumbers)
{
    struct Case {
        int samples, rows, columns, pages;
        std::vector<QString> labels;
    };
    const std::vector<Case> cases = {
        {9, 3, 3, 1, {}},
        {12, 3, 4, 1, {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) {
        const std::string name = "strip " + std::to_string(c.samples);
        ASSERT_TRUE(IvrolekTest::addChart(name, IvrolekTest::chartText(c.samples, c.rows, c.columns, c.pages, false, "Gretag EyeOne"),
                                          "Gretag EyeOne"));
        const std::shared_ptr<Model> model = Model::newFromLayout(name, "");
        ASSERT_EQ(model->error(), Model::NoError);
        ASSERT_EQ(model->layoutMarkerType(Measure::DefaultLayout), Measure::MarkerStrip);
        View view(model);
        const std::vector<QGraphicsSimpleTextItem*> texts = textsOf(view);
        ASSERT_EQ(texts.size(), c.labels.size()) << c.rows;
        for (std::size_t r = 0; r < texts.size(); ++r) {
            EXPECT_EQ(texts[r]->text(), c.labels[r]);
            // Right edge 7 units left of the chart, centred on its row.
            const QRectF box = texts[r]->sceneBoundingRect();
            EXPECT_DOUBLE_EQ(box.right(), 28 - 7);
            EXPECT_NEAR(box.center().y(), 28 + 14 * r + 7, 0.5);
        }
        if (texts.empty())
            continue;
        // The selected row's number turns red; without shown selection every number stays black.
        view.selectSample(4, false, false);
        EXPECT_EQ(texts[1]->brush().color(), QColor(Qt::red));
        EXPECT_EQ(texts[0]->brush().color(), QColor(Qt::black));
        view.resetSelection();
        EXPECT_EQ(texts[1]->brush().color(), QColor(Qt::black));
        view.setShowSelection(false);
        view.selectSample(4, false, false);
        EXPECT_EQ(texts[1]->brush().color(), QColor(Qt::black));
    }
}

TEST_F(IvrolekView, TableMarkersAndGapBars)
{
    const std::shared_ptr<Model> model = chart(12, 3, 4, 1);
    ASSERT_EQ(model->layoutMarkerType(Measure::DefaultLayout), Measure::MarkerTable);
    View view(model);
    EXPECT_EQ(view.positioningMarker(), View::MarkerHidden);
    view.showPositioningMarker(View::MarkerAll);
    EXPECT_EQ(view.positioningMarker(), View::MarkerAll);
    std::vector<QGraphicsPolygonItem*> markers;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* polygon = dynamic_cast<QGraphicsPolygonItem*>(item))
            markers.push_back(polygon);
    ASSERT_EQ(markers.size(), 3u);
    // Several rows: the top-left bracket at (margin - 4, margin - 4), 4 + 14 wide and high.
    bool topLeft = false;
    for (QGraphicsPolygonItem* marker : markers)
        if (marker->sceneBoundingRect() == QRectF(24, 24, 18, 18))
            topLeft = true;
    EXPECT_TRUE(topLeft);
    view.showPositioningMarker(View::MarkerTopRight);
    EXPECT_EQ(view.positioningMarker(), View::MarkerTopRight);
    view.showPositioningMarker(View::MarkerHidden);
    EXPECT_EQ(view.positioningMarker(), View::MarkerHidden);

    // Proportional style: the layout's patch and gap sizes; light patches get a bar in the gap.
    view.setLayoutStyle(View::StyleProportional);
    int bars = 0;
    for (QGraphicsItem* item : view.scene()->items())
        if (item->type() == QGraphicsRectItem::Type && !dynamic_cast<Patch*>(item) &&
            !dynamic_cast<Measure::SelectionFrame*>(item)) {
            ++bars;
            EXPECT_EQ(item->sceneBoundingRect().width(), model->patchDimensions(Measure::DefaultLayout).gapWidth);
        }
    // Sample s: cyan s, magenta s/100*10, yellow s%5*10: darkness 0.045 s + 0.1 (s % 5) <= 4 for all 12.
    EXPECT_EQ(bars, 12);

    // Darkness weighs cyan 4.5 and magenta 4.0: full magenta (4.0) still gets a bar, full cyan not.
    ASSERT_TRUE(IvrolekTest::addChart("dark and light",
                                      IvrolekTest::chartText(3, 1, 3, 1, false, "Gretag EyeOne IO",
                                                             {{0, 0, 0, 0}, {0, 100, 0, 0}, {100, 0, 0, 0}})));
    View dark(Model::newFromLayout("dark and light", ""));
    dark.setLayoutStyle(View::StyleProportional);
    bars = 0;
    for (QGraphicsItem* item : dark.scene()->items())
        if (item->type() == QGraphicsRectItem::Type && !dynamic_cast<Patch*>(item))
            ++bars;
    EXPECT_EQ(bars, 2);
}


// The same chart text with the layout mirrored left to right.
std::string mirroredChart(std::string text)
{
    const std::string keyword = "KEYWORD \"MIRRORED_X\"\nMIRRORED_X 1\n";
    return text.insert(text.find("KEYWORD"), keyword);
}

TEST_F(IvrolekView, MirroredStripRowNumbersStandRightOfTheChart)
{
    const std::string text = mirroredChart(IvrolekTest::chartText(12, 3, 4, 1, false, "Gretag EyeOne"));
    ASSERT_TRUE(IvrolekTest::addChart("mirrored strip", text, "Gretag EyeOne"));
    const std::shared_ptr<Model> model = Model::newFromLayout("mirrored strip", "");
    ASSERT_EQ(model->error(), Model::NoError);
    ASSERT_TRUE(model->mirrored(Measure::DefaultLayout));
    View view(model);
    const std::vector<QGraphicsSimpleTextItem*> texts = textsOf(view);
    ASSERT_EQ(texts.size(), 4u);
    // Three columns of 14 units: the numbers' left edges 7 units right of the chart.
    const double chartRight = 28 + 3 * 14;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(texts[r]->text(), QString::number(r + 1));
        EXPECT_DOUBLE_EQ(texts[r]->sceneBoundingRect().left(), chartRight + 7);
        EXPECT_NEAR(texts[r]->sceneBoundingRect().center().y(), 28 + 14 * r + 7, 0.5);
    }
}

TEST(IvrolekViewMarkers, FixedTableCrossHairs)
{
    // A resource chart of the table: read-only and without layout keywords.
    IvrolekTest::Installation installation(
        IvrolekTest::resourceChart("IO fixed chart", "Gretag EyeOne IO", {{{{4, 3, 10, 10, 8, 8}}}}));
    const std::shared_ptr<Model> model = Model::newFromLayout("IO fixed chart", "");
    ASSERT_EQ(model->error(), Model::NoError);
    View view(model);
    ASSERT_EQ(view.layoutType(), Measure::ChartLayout);
    ASSERT_EQ(model->layoutMarkerType(view.layoutType()), Measure::MarkerTableFixed);
    std::vector<QGraphicsItemGroup*> crosses;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* group = dynamic_cast<QGraphicsItemGroup*>(item))
            crosses.push_back(group);
    ASSERT_EQ(crosses.size(), 3u);
    view.showPositioningMarker(View::MarkerAll);
    // d = (28 - 20) / 2: top left, top right and bottom right corners of the scene, inset by d.
    const QRectF scene = view.scene()->sceneRect();
    const std::vector<QPointF> expected = {
        {4, 4}, {scene.width() - 4 - 20, 4}, {scene.width() - 4 - 20, scene.height() - 4 - 20}};
    std::vector<QPointF> places;
    for (QGraphicsItemGroup* cross : crosses) {
        EXPECT_TRUE(cross->isVisible());
        places.push_back(cross->pos());
        // Two red lines crossing at the middle of a 20-unit square.
        const QList<QGraphicsItem*> lines = cross->childItems();
        ASSERT_EQ(lines.size(), 2);
        std::vector<QLineF> segments;
        for (QGraphicsItem* child : lines) {
            auto* line = dynamic_cast<QGraphicsLineItem*>(child);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->pen().color(), QColor(Qt::red));
            segments.push_back(line->line());
        }
        std::sort(segments.begin(), segments.end(), [](const QLineF& a, const QLineF& b) { return a.y1() > b.y1(); });
        EXPECT_EQ(segments[0], QLineF(0, 10, 20, 10));
        EXPECT_EQ(segments[1], QLineF(10, 0, 10, 20));
    }
    const auto order = [](const QPointF& a, const QPointF& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    };
    std::sort(places.begin(), places.end(), order);
    EXPECT_EQ(places, expected);
    view.showPositioningMarker(View::MarkerTopRight);
    EXPECT_EQ(view.positioningMarker(), View::MarkerTopRight);
    int visible = 0;
    for (QGraphicsItemGroup* cross : crosses)
        if (cross->isVisible()) {
            ++visible;
            EXPECT_EQ(cross->pos(), expected[1]);
        }
    EXPECT_EQ(visible, 1);
}

TEST_F(IvrolekView, ColumnHeaderLabels)
{
    // Three columns of four rows; row 0 holds samples 0 to 2 with cyan 0.4, 1.5 and 33.6.
    const std::vector<std::vector<double>> coordinates = {
        {0.4, 0, 0, 0}, {1.5, 0, 0, 0}, {33.6, 0, 0, 0}, {50, 0, 0, 0}, {60, 0, 0, 0}, {70, 0, 0, 0},
        {80, 0, 0, 0},   {90, 0, 0, 0},  {95, 0, 0, 0},   {96, 0, 0, 0}, {97, 0, 0, 0}, {98, 0, 0, 0}};
    ASSERT_TRUE(IvrolekTest::addChart("header chart",
                                      IvrolekTest::chartText(12, 3, 4, 1, false, "Gretag EyeOne IO", coordinates)));
    const std::shared_ptr<Model> model = Model::newFromLayout("header chart", "");
    ASSERT_EQ(model->error(), Model::NoError);
    ASSERT_EQ(model->nrColumns(Measure::DefaultLayout, 0), 3u);
    View view(model);
    EXPECT_TRUE(textsOf(view).empty());
    view.showColumnHeader();
    const auto labels = [&view] {
        std::vector<std::pair<QString, QRectF>> found;
        for (QGraphicsSimpleTextItem* text : textsOf(view))
            found.emplace_back(text->text(), text->sceneBoundingRect());
        return found;
    };
    const std::vector<QString> expected = {"0", "2", "34"};
    for (int pass = 0; pass < 2; ++pass) {
        const auto found = labels();
        ASSERT_EQ(found.size(), expected.size()) << pass;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].first, expected[i]);
            // Centred over its column, standing on the chart's top edge.
            EXPECT_NEAR(found[i].second.center().x(), 28 + (i + 0.5) * 14, 0.5);
            EXPECT_NEAR(found[i].second.bottom(), 28, 0.5);
        }
        // The header stays through a rebuild.
        view.setViewMode(View::ViewSplit);
    }
    QFont font = textsOf(view).front()->font();
    EXPECT_EQ(font.pointSize(), 5);
}

TEST_F(IvrolekView, RowsOfMeasuredChartsAreSelectableInTurn)
{
    // Eight columns of three rows; the patches are looked up by their place.
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    ASSERT_EQ(model->nrColumns(Measure::DefaultLayout, 0), 8u);
    const auto sampleAt = [&model](unsigned int x, unsigned int y) {
        return model->sample(Measure::Position(x, y), 0, Measure::DefaultLayout);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned int, unsigned int>> measured;
        bool row2;
    };
    const std::vector<Case> cases = {
        {"nothing measured", {}, false},
        {"first patch of row 1", {{0, 1}}, false},
        {"last patch of row 1", {{7, 1}}, true},
        {"last patch of row 2", {{7, 2}}, true},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<Model> m = chart(24, 8, 3, 1);
        for (const auto& place : c.measured) {
            const unsigned int s = sampleAt(place.first, place.second);
            ASSERT_NE(s, Measure::Sample::invalidNr());
            ASSERT_EQ(m->addMeasurement(s, Measure::Measured, colour(10, 10, 10), false, ""), 0);
        }
        View view(m);
        view.setMeasurementType(Measure::AnyMeasurementType, Measure::Measured);
        view.setGreyOutMode(View::GreyOutUnmeasured);
        view.setSelectionUnit(View::SelectRow);
        view.setSelectionMode(View::SelectionClick);
        view.resize(400, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, patchNamed(view, 3, 2)));
        EXPECT_EQ(view.selectedSample() != Measure::Sample::sInvalidNr, c.row2) << c.what;
        if (c.row2) {
            EXPECT_EQ(view.selectedRow(), 2u) << c.what;
        }
        // Row 0 is always selectable.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(view, patchNamed(view, 5, 0)));
        EXPECT_NE(view.selectedSample(), Measure::Sample::sInvalidNr) << c.what;
        EXPECT_EQ(view.selectedRow(), 0u) << c.what;
    }
}

TEST_F(IvrolekView, AllSamplesChangedRebuildsOnce)
{
    const std::shared_ptr<Model> model = chart(24, 8, 3, 1);
    View view(model);
    QGraphicsScene* before = view.scene();
    int destroyedBefore = 0;
    QObject::connect(before, &QObject::destroyed, [&destroyedBefore] { ++destroyedBefore; });
    // Seen after the view's own slot: the scene that the change left behind.
    QGraphicsScene* after = nullptr;
    QObject::connect(model.get(), &Model::dataChanged, &view, [&view, &after](unsigned int) { after = view.scene(); });
    QSignalSpy changed(model.get(), SIGNAL(dataChanged(unsigned int)));
    std::thread worker([&model] { emit model->dataChanged(Measure::Sample::invalidNr()); });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&after] { return after != nullptr; }, 10000));
    EXPECT_EQ(destroyedBefore, 1);
    EXPECT_NE(after, before);
    int destroyedAfter = 0;
    QObject::connect(after, &QObject::destroyed, [&destroyedAfter] { ++destroyedAfter; });
    QCoreApplication::processEvents();
    EXPECT_EQ(view.scene(), after);
    EXPECT_EQ(destroyedAfter, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(patchesOf(view).size(), 24u);
}

} // namespace
