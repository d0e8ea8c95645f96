// The source list model and view: rows, icons, badges, the table's height and columns, the
// disclosure triangle, filtering and the selection gradient.
#include "SourceListItemDelegate.h"

#include <Lembrac/DisclosureTriangle.h>
#include <Lembrac/FilterDelegate.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/SourceListModel.h>
#include <Lembrac/SourceListView.h>

#include <TestSupport/ImageReference.h>
#include <TestSupport/ModelTesterGuard.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPixmap swatch(const QColor& color, int width = 16, int height = 16)
{
    QPixmap picture(width, height);
    picture.fill(color);
    return picture;
}

// Hides the rows whose title starts with the text.
class TitleFilter : public FilterDelegate {
public:
    QString hiddenPrefix;
    void hide(const QString& prefix)
    {
        hiddenPrefix = prefix;
        filterChanged();
    }
    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override
    {
        return hiddenPrefix.isEmpty() || !model->index(row, 1, parent).data().toString().startsWith(hiddenPrefix);
    }
};

// A row starts with the dark colour, jumps to the light one in its first pixel and fades back
// to dark over the other 21; pixels sample the gradient at their centres.
void expectSelectionGradient(const QImage& image, int x, int rowTop, const QColor& dark, const QColor& light)
{
    const auto mix = [](const QColor& a, const QColor& b, double t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    for (int k = 0; k < 22; ++k) {
        const double t = (k + 0.5) / 22.0;
        const QColor expected = t < 1.0 / 22 ? mix(dark, light, t * 22) : mix(light, dark, (t - 1.0 / 22) / (21.0 / 22));
        const QColor actual = QColor(image.pixel(x, rowTop + k));
        EXPECT_NEAR(actual.red(), expected.red(), 3) << k;
        EXPECT_NEAR(actual.green(), expected.green(), 3) << k;
        EXPECT_NEAR(actual.blue(), expected.blue(), 3) << k;
    }
}

struct SectionProbe : SourceListItemDelegate {
    using SourceListItemDelegate::getRightSectionWidth;
    using SourceListItemDelegate::SourceListItemDelegate;
};

}  // namespace

TEST(SourceListModel, RowsColumnsAndInsertion)
{
    auto model = std::make_shared<DefaultSourceListModel>();
    TestSupport::ModelTesterGuard guard(model.get());
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 2);
    model->addItem("Presses");
    EXPECT_TRUE(model->insertItemAt(1, "Plates"));
    EXPECT_TRUE(model->insertItemAt(0, "Inks"));
    EXPECT_FALSE(model->insertItemAt(4, "Beyond"));
    EXPECT_FALSE(model->insertItemAt(-1, "Before"));
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->getTitle(0), "Inks");
    EXPECT_EQ(model->getTitle(2), "Plates");
    // Valid parents have no rows and no columns.
    EXPECT_EQ(model->rowCount(model->index(0, 1)), 0);
    EXPECT_EQ(model->columnCount(model->index(0, 1)), 0);
    // Column 0 is the indent; column 1 the title.
    EXPECT_FALSE(model->index(0, 0).data().isValid());
    EXPECT_EQ(model->index(0, 1).data().toString(), "Inks");
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(231, 234, 240));
    model->setItemToolTip(0, "All inks");
    EXPECT_EQ(model->index(0, 0).data(Qt::ToolTipRole).toString(), "All inks");
    EXPECT_EQ(Widgets::getItemModel(model->index(1, 0)), Widgets::getItemModel(model->index(1, 1)));
    EXPECT_EQ(Widgets::getItemModel(model->index(1, 1)), model->getItemAt(1));
    // Out of range: empty texts, no item, refused removal.
    EXPECT_TRUE(model->getTitle(7).isEmpty());
    EXPECT_TRUE(model->getToolTip(-1).isEmpty());
    EXPECT_EQ(model->getItemAt(3), nullptr);
    EXPECT_FALSE(model->removeItemAt(3));
    EXPECT_TRUE(model->removeItemAt(1));
    model->clear();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(SourceListModel, IconsAndBadges)
{
    DefaultSourceListModel model;
    model.addItem("Presses");
    model.addItem("Plates");
    model.setItemIcon(1, swatch(Qt::red));
    const QPixmap fallback = swatch(Qt::blue);
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         ++changes;
                         EXPECT_EQ(from.column(), 0);
                         EXPECT_EQ(to.column(), 1);
                     });
    model.setDefaultItemIcon(fallback);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.getIcon(0).toImage(), fallback.toImage());
    EXPECT_EQ(model.getIcon(1).toImage(), swatch(Qt::red).toImage());
    const QIcon shown = model.index(0, 1).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(shown.pixmap(16, QIcon::Selected).toImage(), fallback.toImage());
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());

    const Widgets::ItemOptions plain(false, false, true);
    const Widgets::ItemOptions selected(true, false, true);
    const QPixmap general = swatch(Qt::green, 12, 12);
    model.setItemBadge(0, general);
    model.setItemNumberBadge(0, 3);
    const QImage plainBadge = model.getBadge(0, plain).toImage();
    EXPECT_NE(plainBadge, model.getBadge(0, selected).toImage());
    EXPECT_EQ(plainBadge, SourceListModel::makeNumberBadge(3, plain).toImage());
    EXPECT_NE(plainBadge, model.getBadge(0, Widgets::ItemOptions(false, false, false)).toImage());
    model.setItemNumberBadge(0, 0);
    EXPECT_EQ(model.getBadge(0, plain).toImage(), general.toImage());
    EXPECT_EQ(model.getBadge(0, selected).toImage(), general.toImage());
    EXPECT_TRUE(model.getBadge(1, plain).isNull());
    EXPECT_TRUE(model.getBadge(5, plain).isNull());
    // The inactive badge colour is the mean grey of the light highlight.
    const QImage dimmed = SourceListModel::makeNumberBadge(3, Widgets::ItemOptions(false, false, false)).toImage();
    EXPECT_EQ(dimmed.pixel(4, dimmed.height() / 2), qRgb(155, 155, 155));
}

namespace {

struct ListWindow {
    QWidget window;
    SourceListView* view;
    std::shared_ptr<DefaultSourceListModel> model = std::make_shared<DefaultSourceListModel>();
    explicit ListWindow(const QString& title = "DEVICES", bool collapsible = true)
        : view(new SourceListView(&window, title, collapsible))
    {
        window.resize(220, 200);
        view->setFixedWidth(200);
        view->setSourceListModel(model);
        window.show();
    }
    QTableView* table() const { return dynamic_cast<QTableView*>(view->itemView()); }
};

}  // namespace

TEST(SourceListView, TableIsAsHighAsItsRows)
{
    ListWindow w;
    TestSupport::ModelTesterGuard guard(w.table()->model());
    EXPECT_EQ(w.table()->height(), 0);
    w.model->addItem("Spectro");
    EXPECT_EQ(w.table()->height(), 22);
    EXPECT_EQ(w.table()->columnWidth(0), 14);
    EXPECT_EQ(w.table()->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    w.model->addItem("Densitometer");
    w.model->addItem("Scanner");
    EXPECT_EQ(w.table()->height(), 66);
    w.model->removeItemAt(0);
    EXPECT_EQ(w.table()->height(), 44);
    EXPECT_EQ(guard.warnings(), 0);
    ListWindow untitled(QString(), false);
    untitled.model->addItem("Spectro");
    EXPECT_EQ(untitled.table()->columnWidth(0), 6);
    untitled.view->setBadge(swatch(Qt::red));
}

TEST(SourceListView, TriangleClickHidesTheTable)
{
    ListWindow w;
    w.model->addItem("Spectro");
    std::vector<bool> toggles;
    w.view->openToggled.connect([&](bool open) { toggles.push_back(open); });
    // The triangle has no meta-object of its own: look for it by its C++ type.
    DisclosureTriangle* triangle = nullptr;
    for (QWidget* child : w.view->findChildren<QWidget*>())
        triangle = triangle ? triangle : dynamic_cast<DisclosureTriangle*>(child);
    ASSERT_NE(triangle, nullptr);
    QTest::mouseClick(triangle, Qt::LeftButton);
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EXPECT_FALSE(w.table()->isVisible());
    EXPECT_TRUE(triangle->isVisible());
    QTest::mouseClick(triangle, Qt::LeftButton);
    EXPECT_EQ(toggles, (std::vector<bool>{false, true}));
    EXPECT_TRUE(w.table()->isVisible());
}

TEST(SourceListView, RejectedRowsDoNotCountAndBadgesStayWithTheirRows)
{
    ListWindow w;
    auto filter = std::make_shared<TitleFilter>();
    w.view->setFilterDelegate(filter);
    for (const char* title : {"Archive", "Inbox", "Outbox"})
        w.model->addItem(title);
    w.model->setItemBadge(2, swatch(Qt::red, 20, 12));
    TestSupport::ModelTesterGuard guard(w.table()->model());
    filter->hiddenPrefix = "A";
    EXPECT_EQ(w.table()->height(), 66);  // not yet: the filter has not announced its change
    filter->hide("A");
    EXPECT_EQ(w.table()->height(), 44);
    SectionProbe probe(w.table());
    QStyleOptionViewItem option;
    const QAbstractItemModel* shown = w.table()->model();
    EXPECT_EQ(probe.getRightSectionWidth(option, shown->index(0, 1)), 4);
    EXPECT_EQ(probe.getRightSectionWidth(option, shown->index(1, 1)), 24);
    // A new model keeps the filter.
    auto other = std::make_shared<DefaultSourceListModel>();
    other->addItem("Alpha");
    other->addItem("Beta");
    w.view->setSourceListModel(other);
    EXPECT_EQ(w.table()->height(), 22);
    EXPECT_EQ(guard.warnings(), 0);
}

TEST(SourceListView, SelectionGradientIsGreyInAnInactiveWindow)
{
    ListWindow w;
    w.model->addItem("Spectro");
    w.model->addItem("Scanner");
    w.window.activateWindow();
    QApplication::setActiveWindow(&w.window);
    w.table()->setFocus();
    w.table()->selectRow(1);
    QApplication::processEvents();
    const QImage active = w.table()->grab().toImage();
    const int x = 16;
    expectSelectionGradient(active, x, 22, QColor(31, 65, 144), QColor(100, 144, 223));
    // The unselected row keeps the list's background.
    EXPECT_EQ(active.pixel(x, 10), qRgb(231, 234, 240));

    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    const QImage inactive = w.table()->grab().toImage();
    // Greys of 1.2 times the mean of each colour.
    expectSelectionGradient(inactive, x, 22, QColor(96, 96, 96), QColor(186, 186, 186));
}

TEST(SourceListView, FixedWidthForContents)
{
    ListWindow w;
    w.model->addItem("Spectro");
    w.model->addItem("Densitometer");
    w.view->setFixedWidthForContents();
    const QFontMetrics metrics(w.table()->font());
    EXPECT_EQ(w.view->width(), metrics.boundingRect("Densitometer").width() + 26 + 8);
}
