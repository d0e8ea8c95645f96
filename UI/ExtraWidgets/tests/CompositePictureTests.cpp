// Reference pictures of the composite editors: segmented buttons, a grid form with its lock, a
// dynamic list and its info row, a gradient editor with selections and a token field.
#include "ListRenderers.h"

#include <Pellix/DynamicListView.h>
#include <Pellix/FieldLock.h>
#include <Pellix/GradientEditor.h>
#include <Pellix/GridForm.h>
#include <Pellix/ListModels.h>
#include <Pellix/SegmentedButton.h>
#include <Pellix/TokenField.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Tessary;

namespace {

QIcon compositeSquare(QColor inColour)
{
    QPixmap picture(16, 16);
    picture.fill(inColour);
    return QIcon(picture);
}

QImage Shown(QWidget& inWidget)
{
    inWidget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&inWidget));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // No blinking text cursor in the picture.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    return inWidget.grab().toImage();
}

// What a client renders for the strip: the stops' colours blended straight, midpoints ignored.
QPixmap Strip(const Gradient& inGradient, QSize inSize)
{
    QPixmap strip(inSize);
    QPainter painter(&strip);
    QLinearGradient ramp(0, 0, inSize.width(), 0);
    for (const Gradient::Stop& stop : inGradient.GetStops())
        ramp.setColorAt(stop.position, stop.color);
    painter.fillRect(strip.rect(), ramp);
    return strip;
}

}  // namespace

TEST(CompositePictures, SegmentedButtons)
{
    SegmentedButton segments(SegmentedButton::Exclusive);
    segments.AddButton(compositeSquare(QColor(200, 40, 40)), 1);
    segments.AddButton(compositeSquare(QColor(40, 160, 40)), 2);
    segments.AddButton(compositeSquare(QColor(40, 40, 200)), 3);
    segments.ClickButton(2);
    TestSupport::expectMatchesReference(Shown(segments), "SegmentedButton_exclusive");
}

TEST(CompositePictures, GridFormWithLock)
{
    GridForm form;
    auto* width = new QLineEdit("210");
    auto* height = new QLineEdit("297");
    form.AddLineEdit("Width", width, 60, 0, 0);
    form.AddLineEdit("Height", height, 60, 1, 0);
    FieldLock* lock = form.AddFieldLock(0, 2, 2);
    lock->SetLocked(true);
    form.AddDivider("Margins", 2, 0, 3);
    form.AddLineEdit(new QLineEdit("5"), "mm", 60, 3, 1);
    TestSupport::expectMatchesReference(Shown(form), "GridForm_lock");
}

TEST(CompositePictures, DynamicListAndInfoRow)
{
    const auto list = std::make_shared<DefaultListModel>();
    for (int value : {1, 2, 3})
        list->PushBackItem(std::make_shared<PersistentIntegerModel>(value));
    DynamicListView view;
    view.SetRenderer(std::make_unique<NumberRenderer>());
    view.SetFactory(std::make_unique<NumberFactory>());
    view.SetInfoWidgetFactory([](QWidget* inParent) { return new QLabel("No curves", inParent); });
    view.SetModel(list);
    view.resize(200, view.sizeHint().height());
    TestSupport::expectMatchesReference(Shown(view), "DynamicList_rows");
    list->Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    view.resize(200, view.maximumHeight());
    TestSupport::expectMatchesReference(Shown(view), "DynamicList_info");
}

TEST(CompositePictures, GradientEditorSelections)
{
    Gradient gradient;
    gradient.AddStop(0.0, 0.5, QColor(255, 255, 255));
    gradient.AddStop(0.4, 0.3, QColor(0, 160, 220));
    gradient.AddStop(1.0, 0.5, QColor(20, 20, 20));
    GradientEditor editor(nullptr, 0.05, 0.95);
    editor.resize(255, 60);
    editor.SetGradient(gradient);
    editor.SetGradientRepresentation(Strip(gradient, editor.GetGradientRepresentationSize()));
    GradientEditor::Selection stops(GradientEditor::Selection::ColorStop, 0);
    stops.AppendSelect(GradientEditor::Selection::ColorStop, 2);
    editor.SetSelection(stops);
    TestSupport::expectMatchesReference(Shown(editor), "GradientEditor_stops");
    editor.SetSelection(GradientEditor::Selection(GradientEditor::Selection::Midpoint, 1));
    TestSupport::expectMatchesReference(Shown(editor), "GradientEditor_midpoint");
}

TEST(CompositePictures, TokenFieldWithSelectedToken)
{
    TokenField field(nullptr, TokenField::SingleLine);
    field.resize(240, field.height());
    field.InsertString("Plate ");
    field.InsertToken("$(ink)", "Ink name");
    field.InsertString(" of ");
    field.InsertToken("$(job)", "Job");
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(6);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    field.setTextCursor(cursor);
    field.setCursorWidth(0);  // no blinking cursor in the picture
    TestSupport::expectMatchesReference(Shown(field), "TokenField_selected");
}
