// The extended header: check boxes, drop-down arrows, icons beside the sort indicator, elided
// titles and tooltips after the mouse rests.
#include "ItemViewFixtures.h"

#include <Lembrac/ExtendedHeaderView.h>

#include <TestSupport/ImageReference.h>

#include <QElapsedTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A list of three columns 100 pixels wide whose header the tests drive.
struct HeaderWindow : ListWindow {
    ExtendedHeaderView* header;
    HeaderWindow()
    {
        model->setColumnDelegates(
            {titledColumn("First", 100), titledColumn("Second", 100), titledColumn("Third", 100)});
        addItems({"b1", "a2", "c3"});
        view->setListQtModel(model);
        header = dynamic_cast<ExtendedHeaderView*>(view->horizontalHeader());
        window.resize(400, 200);
    }
    QImage section(int s) const
    {
        return header->grab(QRect(header->sectionViewportPosition(s), 0, header->sectionSize(s), header->height()))
            .toImage();
    }
};

QPixmap solid(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

int columnOf(const QImage& image, QRgb colour, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour)
            return x;
    return -1;
}

}  // namespace

TEST(ExtendedHeaderView, EntriesAndTheirDefaults)
{
    HeaderWindow w;
    ASSERT_NE(w.header, nullptr);
    // The list view made every section an icon section with the column's title icon.
    EXPECT_EQ(w.header->getSectionControl(0), ExtendedHeaderView::IconControl);
    EXPECT_EQ(w.header->getSectionControl(7), ExtendedHeaderView::NoControl);
    EXPECT_EQ(w.header->getSectionToolTip(7), "");
    EXPECT_FALSE(w.header->getSectionToolTip(7).isNull());
    EXPECT_FALSE(w.header->getSectionChecked(7));
    w.header->setHideSectionSortIndicator(7, true);  // no entry: nothing happens
    EXPECT_EQ(w.header->getSectionControl(7), ExtendedHeaderView::NoControl);
    w.header->setSectionChecked(1, true);
    EXPECT_TRUE(w.header->getSectionChecked(1));
}

TEST(ExtendedHeaderView, CheckBoxClicksToggleWithoutSorting)
{
    HeaderWindow w;
    w.header->setSectionControl(1, ExtendedHeaderView::CheckBoxControl);
    w.show();
    int toggles = 0;
    bool lastState = false;
    w.header->sectionCheckedChanged.connect([&](int section, bool checked) {
        EXPECT_EQ(section, 1);
        ++toggles;
        lastState = checked;
    });
    int sorts = 0;
    QObject::connect(w.header, &QHeaderView::sortIndicatorChanged, [&] { ++sorts; });
    struct Case {
        int offset;
        bool toggles;
        bool sorts;
    };
    // Two pixels in, the press grabs the section edge instead.
    const Case cases[] = {{3, true, false}, {15, true, false}, {9, true, false},
                          {2, false, false}, {16, false, true}, {60, false, true}};
    bool checked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const int before = toggles;
        const int sortsBefore = sorts;
        QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, sectionPoint(w.header, 1, c.offset));
        if (c.toggles) {
            checked = !checked;
            EXPECT_EQ(toggles, before + 1);
            EXPECT_EQ(lastState, checked);
            EXPECT_EQ(sorts, sortsBefore);
        } else {
            EXPECT_EQ(toggles, before);
            EXPECT_EQ(sorts, sortsBefore + (c.sorts ? 1 : 0));  // a click elsewhere sorts as usual
        }
        EXPECT_EQ(w.header->getSectionChecked(1), checked);
    }
}

TEST(ExtendedHeaderView, DropDownArrowHoverAndClick)
{
    HeaderWindow w;
    w.header->setSectionControl(1, ExtendedHeaderView::DropDownControl);
    w.show();
    const auto arrowAt = [&](int offset) {
        QTest::mouseMove(w.header->viewport(), sectionPoint(w.header, 1, offset));
        return w.section(1).copy(2, 0, 7, w.header->height());
    };
    const QImage plain = arrowAt(40);
    const QImage over = arrowAt(2);
    EXPECT_NE(plain, over);
    EXPECT_EQ(arrowAt(16), over);
    EXPECT_EQ(arrowAt(17), plain);
    EXPECT_EQ(arrowAt(1), plain);

    std::vector<std::pair<int, QPoint>> clicks;
    w.header->sectionDropDownClicked.connect([&](int section, const QPoint& at) { clicks.emplace_back(section, at); });
    int sorts = 0;
    QObject::connect(w.header, &QHeaderView::sortIndicatorChanged, [&] { ++sorts; });
    QTest::mouseClick(w.header->viewport(), Qt::LeftButton, {}, sectionPoint(w.header, 1, 8));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, 1);
    EXPECT_EQ(clicks[0].second, w.header->mapToGlobal(QPoint(w.header->sectionPosition(1), w.header->height())));
    EXPECT_EQ(sorts, 0);
}

TEST(ExtendedHeaderView, RightEndIconSitsBesideTheSortIndicator)
{
    HeaderWindow w;
    w.show();
    const QRgb red = qRgb(255, 0, 0);
    w.header->setSectionIcon(1, solid(6, 6, Qt::red), 4, Widgets::RightEnd);
    const int right = w.header->sectionSize(1) - 1;
    const int y = w.header->height() / 2;
    w.header->setSortIndicatorShown(true);
    w.header->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(columnOf(w.section(1), red, y), right - 4 - 1 - 6);
    // On the sort section the icon moves left by the indicator's 18 pixels.
    w.header->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(columnOf(w.section(1), red, y), right - 18 - 4 - 1 - 6);
    // A section may hide the indicator for itself: the icon moves back.
    w.header->setHideSectionSortIndicator(1, true);
    EXPECT_EQ(columnOf(w.section(1), red, y), right - 4 - 1 - 6);
    EXPECT_TRUE(w.header->isSortIndicatorShown());
    // A left-end icon sits at its offset.
    w.header->setSectionIcon(2, solid(6, 6, Qt::red), 5, Widgets::LeftEnd);
    EXPECT_EQ(columnOf(w.section(2), red, y), 5);
}

TEST(ExtendedHeaderView, ElidedTitleAndToolTipsAfterRest)
{
    HeaderWindow w;
    w.model->getColumnDelegates()[0]->setTitle("A title far too wide for its section");
    w.show();
    w.section(0);  // paints, and so elides the title
    // The tooltip shows the text only after the mouse has rested on the section for 250 ms.
    const auto restOn = [&](int section, const QString& expected) {
        QTest::mouseMove(w.header->viewport(), sectionPoint(w.header, section));
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == expected; }, 3000));
        EXPECT_GE(clock.elapsed(), 240);
    };
    EXPECT_FALSE(QToolTip::isVisible());
    restOn(0, "A title far too wide for its section");
    w.header->setSectionToolTip(1, "The second column");
    restOn(1, "The second column");
    // Leaving the header hides the tooltip.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.header, &leave);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}
