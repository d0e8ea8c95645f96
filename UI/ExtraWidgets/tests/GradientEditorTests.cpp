// The gradient editor under real mouse events: hit testing, selection gestures, stop and
// midpoint drags, adding a stop. The editor is 255 by 60: the strip runs from x 7 to 247 and
// y 7 to 37, stops sit at y 52, and a fraction v lies at x = floor(240 v + 7.5).
#include "QStringPrinter.h"

#include <Pellix/GradientEditor.h>
#include <Pellix/Model.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace Tessary;
using Indices = std::set<unsigned int>;

namespace {

Gradient Stops(const std::vector<double>& inPositions)
{
    Gradient gradient;
    for (double position : inPositions)
        gradient.AddStop(position, 0.5, QColor(200, 40, 40));
    return gradient;
}

std::string Optional(const boost::optional<double>& inValue)
{
    return inValue ? QString::number(*inValue).toStdString() : "none";
}

struct Editor {
    explicit Editor(const std::vector<double>& inPositions) : editor(nullptr, 0.1, 0.9)
    {
        editor.resize(255, 60);
        editor.SetGradient(Stops(inPositions));
        QObject::connect(&editor, &GradientEditor::OnSelectionChanged, &context,
                         [this](const GradientEditor::Selection& inSelection) { selections.push_back(inSelection); });
        QObject::connect(&editor, &GradientEditor::OnStopPositionChanged, &context,
                         [this](GradientEditor::DragMode inMode, boost::optional<double> inPosition,
                                GradientEditor::SelectionTypeMotionState inState) {
                             events.push_back("stop " + std::to_string(inMode) + " " + Optional(inPosition) + " " +
                                              std::to_string(inState));
                         });
        QObject::connect(&editor, &GradientEditor::OnMidpointLocationChanged, &context,
                         [this](double inLocation, boost::optional<GradientEditor::SelectionTypeMotionState> inState) {
                             events.push_back("midpoint " + QString::number(inLocation).toStdString() + " " +
                                              (inState ? std::to_string(*inState) : std::string("none")));
                         });
        QObject::connect(&editor, &GradientEditor::OnColorStopAdded, &context, [this](double inPosition) {
            events.push_back("added " + QString::number(inPosition).toStdString());
        });
        editor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    QWindow* Window() { return editor.windowHandle(); }
    void Click(QPoint inAt, Qt::KeyboardModifiers inModifiers = Qt::NoModifier)
    {
        QTest::mousePress(Window(), Qt::LeftButton, inModifiers, inAt);
        QTest::mouseRelease(Window(), Qt::LeftButton, inModifiers, inAt);
    }
    Indices Selected() const { return editor.GetSelection().indices; }

    GradientEditor editor;
    QObject context;
    std::vector<GradientEditor::Selection> selections;
    std::vector<std::string> events;
};

}  // namespace

TEST(GradientEditor, PressNearAStopLineSelectsIt)
{
    Editor e({0.0, 0.5, 1.0});
    e.Click(QPoint(129, 20));  // two pixels right of the line at x 127, inside the strip
    EXPECT_EQ(e.Selected(), Indices{1});
    EXPECT_EQ(e.editor.GetSelection().type, GradientEditor::Selection::ColorStop);
    e.Click(QPoint(10, 52));
    EXPECT_EQ(e.Selected(), Indices{0});
    e.Click(QPoint(130, 20));  // three pixels off and far from the swatch: the selection stays
    EXPECT_EQ(e.Selected(), Indices{0});
    e.Click(QPoint(132, 50));  // within the swatch's 5-pixel square
    EXPECT_EQ(e.Selected(), Indices{1});
}

TEST(GradientEditor, OfStopsStackedAtTheEndTheLowestWins)
{
    Editor e({0.0, 1.0, 1.0});
    e.Click(QPoint(247, 52));
    EXPECT_EQ(e.Selected(), Indices{1});
}

TEST(GradientEditor, ModifierPressesExtendTheSelection)
{
    Editor e({0.0, 0.2, 0.4, 0.6, 0.8, 1.0});  // stops at x 7, 55, 103, 151, 199, 247
    e.Click(QPoint(55, 52));
    e.Click(QPoint(199, 52), Qt::ShiftModifier);
    EXPECT_EQ(e.Selected(), (Indices{1, 2, 3, 4}));
    EXPECT_EQ(e.editor.GetSelection().anchor, 1u);
    e.Click(QPoint(199, 52), Qt::ControlModifier);
    EXPECT_EQ(e.Selected(), (Indices{1, 2, 3}));
    e.Click(QPoint(247, 52), Qt::ShiftModifier | Qt::ControlModifier);  // adds the range from anchor 4
    EXPECT_EQ(e.Selected(), (Indices{1, 2, 3, 4, 5}));
    e.Click(QPoint(103, 52));
    e.Click(QPoint(103, 52), Qt::ControlModifier);  // the last selected index stays
    EXPECT_EQ(e.Selected(), Indices{2});
}

TEST(GradientEditor, StopDragReportsClampedOrNoPosition)
{
    Editor e({0.0, 0.5, 1.0});
    QTest::mousePress(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(127, 52));
    QTest::mouseMove(e.Window(), QPoint(0, 52));
    QTest::mouseMove(e.Window(), QPoint(300, 79));  // H + 19 is still inside the movement area
    QTest::mouseMove(e.Window(), QPoint(100, 80));
    QTest::mouseRelease(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
    EXPECT_EQ(e.events, (std::vector<std::string>{"stop 0 0 0", "stop 0 1 1", "stop 0 none 1", "stop 0 none 2"}));
    EXPECT_EQ(e.editor.GetGradient(), Stops({0.0, 0.5, 1.0}));  // the client moves stops, not the editor
}

TEST(GradientEditor, MidpointDragStopsAtTheMaximum)
{
    Editor e({0.0, 1.0});  // midpoint 0 at (127, 8)
    QTest::mousePress(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(127, 8));
    EXPECT_EQ(e.editor.GetSelection().type, GradientEditor::Selection::Midpoint);
    QTest::mouseMove(e.Window(), QPoint(254, 8));
    QTest::mouseMove(e.Window(), QPoint(8, 8));
    QTest::mouseRelease(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(e.events, (std::vector<std::string>{"midpoint 0.9 0", "midpoint 0.1 1", "midpoint 0.1 2"}));

    e.events.clear();
    QTest::mousePress(e.Window(), Qt::LeftButton, Qt::AltModifier, QPoint(127, 8));
    QTest::mouseRelease(e.Window(), Qt::LeftButton, Qt::AltModifier, QPoint(127, 8));
    EXPECT_EQ(e.events, std::vector<std::string>{"midpoint 0.5 none"});
}

TEST(GradientEditor, SetSelectionClipsToTheStops)
{
    Editor e({0.0, 0.5, 1.0});
    e.selections.clear();
    e.editor.SetSelection(GradientEditor::Selection(GradientEditor::Selection::ColorStop, 5));
    EXPECT_EQ(e.Selected(), Indices{2});
    EXPECT_EQ(e.editor.GetSelection().anchor, 2u);
    ASSERT_EQ(e.selections.size(), 1u);
    EXPECT_EQ(e.selections[0].indices, Indices{2});
    e.editor.SetSelection(e.editor.GetSelection());  // reported also when nothing changed
    EXPECT_EQ(e.selections.size(), 2u);
    e.editor.SetSelection(GradientEditor::Selection(GradientEditor::Selection::Midpoint, 4));
    EXPECT_EQ(e.Selected(), Indices{1});
    e.editor.SetGradient(Gradient());
    EXPECT_EQ(e.Selected(), Indices{0});
    EXPECT_EQ(e.editor.GetSelection().type, GradientEditor::Selection::Midpoint);
}

TEST(GradientEditor, ClickInTheAddAreaAddsAStopAndDisables)
{
    Editor e({0.0, 1.0});
    e.Click(QPoint(67, 45));  // below the strip, between its ends: fraction 0.25
    EXPECT_EQ(e.events, std::vector<std::string>{"added 0.25"});
    const Gradient gradient = e.editor.GetGradient();
    ASSERT_EQ(gradient.GetNumberOfStops(), 3u);
    EXPECT_EQ(gradient.GetStop(1).position, 0.25);
    EXPECT_EQ(gradient.GetStop(1).midpoint, 0.5);
    EXPECT_EQ(gradient.GetStop(1).color, QColor(255, 255, 255));
    EXPECT_EQ(e.Selected(), Indices{1});
    EXPECT_FALSE(e.editor.isEnabled());
    e.editor.SetEnabled(true);
    EXPECT_TRUE(e.editor.isEnabled());
}

TEST(GradientEditor, PressWithASelectionNamingNothingDoesNothing)
{
    Editor e({0.4});
    e.editor.SetSelection(GradientEditor::Selection(GradientEditor::Selection::Midpoint, 0));
    e.selections.clear();
    QTest::mousePress(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    QTest::mouseMove(e.Window(), QPoint(60, 20));
    QTest::mouseRelease(e.Window(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_TRUE(e.selections.empty());
    EXPECT_TRUE(e.events.empty());

    Editor empty({});
    empty.selections.clear();
    empty.Click(QPoint(30, 20));
    EXPECT_TRUE(empty.selections.empty());
    EXPECT_TRUE(empty.events.empty());
}

TEST(GradientEditor, SelectionOperations)
{
    using S = GradientEditor::Selection;
    S s(S::ColorStop, 3);
    s.SequenceSelect(S::ColorStop, 1);
    EXPECT_EQ(s.indices, (Indices{1, 2, 3}));
    EXPECT_EQ(s.anchor, 3u);
    s.SequenceSelect(S::ColorStop, 3);  // at the anchor: unchanged
    EXPECT_EQ(s.indices, (Indices{1, 2, 3}));
    s.AppendSequenceSelect(S::Midpoint, 0);  // another type starts over, the anchor stays
    EXPECT_EQ(s.indices, Indices{0});
    EXPECT_EQ(s.type, S::Midpoint);
    EXPECT_EQ(s.anchor, 3u);
    s.AppendSelect(S::ColorStop, 2);
    EXPECT_EQ(s, S(S::ColorStop, 2));
    S other(S::ColorStop, 2);
    other.anchor = 7;
    EXPECT_TRUE(s == other);  // the anchor is not compared
    EXPECT_TRUE(s != S(S::Midpoint, 2));
    EXPECT_EQ(S().indices, Indices{0});
}

TEST(GradientEditor, ToolTipsNameTheAreaUnderThePointer)
{
    Editor e({0.0, 1.0});
    struct Case {
        QPoint at;
        std::string key;  // empty: no tip
        bool consumed;
    };
    const std::vector<Case> cases = {
        {QPoint(7, 52), "GRADIENT/COLOR STOP", true},
        {QPoint(127, 8), "GRADIENT/MIDPOINT", true},
        {QPoint(60, 20), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.empty() ? "strip" : c.key);
        QHelpEvent help(QEvent::ToolTip, c.at, e.editor.mapToGlobal(c.at));
        QApplication::sendEvent(&e.editor, &help);
        EXPECT_EQ(help.isAccepted(), c.consumed);
        if (!c.key.empty()) {
            EXPECT_EQ(QToolTip::text(), GetLocalizedString(c.key));
        }
    }
    QToolTip::hideText();
}
