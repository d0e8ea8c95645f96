// The icon grid, the index-widget grid and a source list against their reference pictures.
#include "IconViewFixtures.h"

#include <Lembrac/SourceListModel.h>
#include <Lembrac/SourceListView.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(IconViewReference, IconGridWithASelectedLabelledItem)
{
    IconListView view;
    auto model = std::make_shared<NamedIconModel>();
    model->addNames({"Cyan", "Magenta", "Yellow", "Black", "Orange 021", "A rather long spot colour name"});
    NameIconDelegate delegate(&view);
    view.setIconListQtModel(model);
    view.setIconItemDelegate(&delegate);
    view.setFixedSize(300, 200);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    view.selectionModel()->select(view.model()->index(1, 0), QItemSelectionModel::Select);
    TestSupport::expectMatchesReference(view.grab().toImage(), "LembracIconGrid");
    view.setIconItemDelegate(nullptr);
}

TEST(IconViewReference, IndexWidgetGrid)
{
    IconListWidgetView view;
    auto model = std::make_shared<NamedIconModel>();
    model->addNames({"Press 1", "Press 2", "Proofer", "Plate setter", "Mounting table", "Archive"});
    auto delegate = std::make_shared<CountedWidgetDelegate>(&view);
    delegate->widgetHint = QSize(96, 110);
    view.setIconListQtModel(model);
    view.setIconIndexWidgetDelegate(delegate);
    view.setFixedSize(300, 240);
    view.show();
    QApplication::setActiveWindow(&view);
    view.setFocus();
    view.selectionModel()->select(view.model()->index(2, 0), QItemSelectionModel::Select);
    TestSupport::expectMatchesReference(view.grab().toImage(), "LembracIconWidgetGrid");
    view.setIconIndexWidgetDelegate(nullptr);
}

TEST(IconViewReference, SourceListWithBadgesAndSelection)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* devices = new SourceListView(&panel, "DEVICES", true);
    auto* folders = new SourceListView(&panel, "FOLDERS", false);
    layout->addWidget(devices);
    layout->addWidget(folders);
    layout->addStretch();
    auto deviceModel = std::make_shared<DefaultSourceListModel>();
    QPixmap icon(16, 16);
    icon.fill(QColor(90, 110, 140));
    deviceModel->setDefaultItemIcon(icon);
    for (const char* title : {"Spectrophotometer", "Densitometer", "Plate reader"})
        deviceModel->addItem(title);
    deviceModel->setItemNumberBadge(0, 3);
    deviceModel->setItemNumberBadge(1, 12);
    devices->setSourceListModel(deviceModel);
    devices->setBadge(SourceListModel::makeNumberBadge(15, Widgets::ItemOptions(false, false, true)));
    auto folderModel = std::make_shared<DefaultSourceListModel>();
    folderModel->setDefaultItemIcon(icon);
    folderModel->addItem("Measurements");
    folderModel->addItem("Curve sets");
    folders->setSourceListModel(folderModel);
    panel.setFixedSize(200, 180);
    panel.show();
    QApplication::setActiveWindow(&panel);
    devices->itemView()->setFocus();
    devices->itemView()->selectionModel()->select(
        devices->itemView()->model()->index(1, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    TestSupport::expectMatchesReference(panel.grab().toImage(), "LembracSourceList");
}
