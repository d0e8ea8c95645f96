// The segmented buttons, the pixmap button's states, both preferences dialogs and a message
// dialog against their reference pictures.
#include <Lembrac/MessageDialog.h>
#include <Lembrac/PixmapButton.h>
#include <Lembrac/PreferencesDialog.h>
#include <Lembrac/PseudoSegmentedButton.h>
#include <Lembrac/SegmentedButton.h>

#include <TestSupport/ImageReference.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QPixmap glyph(const QColor& color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.fillRect(2, 2, 8, 8, color);
    return pixmap;
}

void whiten(QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

class OptionsPane : public PreferencesPane {
public:
    OptionsPane(const QString& title, int id) : PreferencesPane(nullptr, title, id, glyph(Qt::darkCyan))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QCheckBox("Mirror the plate", this));
        layout->addWidget(new QCheckBox("Keep the bleed", this));
        layout->addStretch();
    }
};

}  // namespace

TEST(ControlPictures, SegmentedButtons)
{
    QWidget panel;
    whiten(panel);
    auto* layout = new QHBoxLayout(&panel);
    auto* segmented = new SegmentedButton(&panel);
    segmented->addSegment(glyph(Qt::darkBlue));
    segmented->addSegment(glyph(Qt::darkRed));
    segmented->addSegment(glyph(Qt::darkGreen));
    segmented->checkSegment(1);
    segmented->setLabel("Mode");
    auto* pseudo = new PseudoSegmentedButton(&panel, Qt::AlignHCenter);
    pseudo->setCheckable(true);
    pseudo->addSegment(glyph(Qt::darkBlue));
    pseudo->addSegment(glyph(Qt::darkRed));
    pseudo->setLabel("Side");
    layout->addWidget(segmented);
    layout->addWidget(pseudo);
    layout->addWidget(new PlusMinusButton(&panel));
    layout->addWidget(new UpDownButton(&panel));
    panel.setFixedSize(260, 60);
    TestSupport::expectMatchesReference(panel.grab().toImage(), "LembracSegmentedButtons");
}

TEST(ControlPictures, PixmapButtonStates)
{
    QWidget panel;
    whiten(panel);
    auto* layout = new QHBoxLayout(&panel);
    auto* normal = new PixmapButton(glyph(Qt::darkMagenta), &panel, PixmapButton::HoverFrame);
    auto* checked = new PixmapButton(glyph(Qt::darkMagenta), &panel, PixmapButton::HoverFrame);
    checked->setCheckable(true);
    checked->setChecked(true);
    auto* disabled = new PixmapButton(glyph(Qt::darkMagenta), &panel, PixmapButton::HoverFrame);
    disabled->setEnabled(false);
    for (QWidget* button : {static_cast<QWidget*>(normal), static_cast<QWidget*>(checked),
                            static_cast<QWidget*>(disabled)})
        layout->addWidget(button);
    auto* hover = new QLabel(&panel);
    hover->setPixmap(normal->getPixmap(PixmapButton::Hover));
    auto* pressed = new QLabel(&panel);
    pressed->setPixmap(normal->getPixmap(PixmapButton::Pressed));
    auto* checkedHover = new QLabel(&panel);
    checkedHover->setPixmap(normal->getPixmap(PixmapButton::CheckedHover));
    layout->addWidget(hover);
    layout->addWidget(pressed);
    layout->addWidget(checkedHover);
    panel.setFixedSize(140, 30);
    TestSupport::expectMatchesReference(panel.grab().toImage(), "LembracPixmapButtons");
}

TEST(ControlPictures, PreferencesDialogBothStyles)
{
    const struct {
        PreferencesDialog::Style style;
        const char* name;
    } cases[] = {{PreferencesDialog::TabStyle, "LembracPreferencesTabs"},
                 {PreferencesDialog::IconStyle, "LembracPreferencesIcons"}};
    for (const auto& c : cases) {
        PreferencesDialog dialog(nullptr, c.style);
        dialog.addPreferencesPane(new OptionsPane("Output", 1));
        dialog.addPreferencesPane(new OptionsPane("Screening", 2));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        TestSupport::expectMatchesReference(dialog.grab().toImage(), c.name);
    }
}

TEST(ControlPictures, MessageDialog)
{
    const MessageDialog::ButtonInfo keep("Keep", QMessageBox::AcceptRole, "keep");
    const MessageDialog::ButtonInfo discard("Discard", QMessageBox::DestructiveRole, "discard");
    MessageDialog dialog(nullptr, QMessageBox::NoIcon, "Plate", "Discard the changes to the plate?",
                         MessageDialog::makeButtons(keep, discard), keep);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TestSupport::expectMatchesReference(dialog.grab().toImage(), "LembracMessageDialog");
}
