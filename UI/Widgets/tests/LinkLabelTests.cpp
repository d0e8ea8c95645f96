// Link markup and the two link labels, through real mouse clicks.
#include <Lembrac/EventSignaller.h>
#include <Lembrac/LinkLabels.h>

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// What python3's html.unescape makes of the text.
std::string pythonUnescape(const std::string& html)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import html,sys;sys.stdout.buffer.write(html.unescape(sys.argv[1]).encode())",
                             QString::fromStdString(html)});
    python.waitForFinished(20000);
    return python.readAllStandardOutput().toStdString();
}
}  // namespace

TEST(HyperLink, EscapingTable)
{
    struct Case {
        const char* text;
        const char* plain;
        const char* spaced;
    } const cases[] = {
        {"a_b c", "a_b c", "a&#160;b&#160;c"},
        {"\xc3\xa9", "&#233;", "&#233;"},
        {"\xf0\x9f\x8e\xa8", "&#55356;&#57256;", "&#55356;&#57256;"},
        {"<a href=\"x\">it's & it</a>", "&lt;a href=&quot;x&quot;&gt;it&apos;s &amp; it&lt;/a&gt;",
         "&lt;a&#160;href=&quot;x&quot;&gt;it&apos;s&#160;&amp;&#160;it&lt;/a&gt;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperLink::toEscapedHtml(c.text, false), c.plain);
        EXPECT_EQ(HyperLink::toEscapedHtml(c.text, true), c.spaced);
        // References to single surrogates are compared as text only: they decode to no character.
        if (std::string(c.text) != "\xf0\x9f\x8e\xa8") {
            EXPECT_EQ(pythonUnescape(c.plain), c.text);
        }
    }
    EXPECT_EQ(HyperLink::toEscapedHtml("\xff", false), "");
}

TEST(HyperLink, ReportsLinkUnchangedAndUnderlinesWhileDisabled)
{
    QWidget window;
    auto* link = new HyperLink(&window, "Press run_1", "job a_b c");
    link->move(0, 0);
    link->adjustSize();
    window.resize(200, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy activated(link, &QLabel::linkActivated);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, link->height() / 2));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), "job a_b c");

    link->setEnabled(false);
    EXPECT_EQ(link->text(), "Press run_1");
    EXPECT_TRUE(link->font().underline());
    link->setEnabled(true);
    EXPECT_TRUE(link->text().startsWith("<a href=\"job a_b c\">"));
}

TEST(DropDownLink, ClickOpensMenuAtArrow)
{
    DropDownLink link("Choose", "choose");
    int aboutToShow = 0;
    bool visibleAtSignal = true;
    link.menuAboutToShow.connect([&] {
        ++aboutToShow;
        visibleAtSignal = QApplication::activePopupWidget() != nullptr;
    });
    link.addAction(new QAction("First", &link));
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    QLabel* label = link.getLinkLabel();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(4, label->height() / 2));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(aboutToShow, 1);
    EXPECT_FALSE(visibleAtSignal);
    EXPECT_EQ(menu->actions().size(), 1);
    const QLabel* arrow = link.findChildren<QLabel*>().at(1);
    EXPECT_EQ(arrow->pixmap(Qt::ReturnByValue).size(), QSize(7, 4));  // the host's picture
    EXPECT_EQ(menu->pos(), arrow->mapToGlobal(arrow->frameRect().topRight()));
    menu->close();

    link.clearMenu();
    link.showMenu();
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_EQ(aboutToShow, 2);
    menu->close();
}

TEST(EventSignaller, CallsOnItsTypeOnly)
{
    QWidget widget;
    int calls = 0;
    EventSignaller::create(&widget, QEvent::EnabledChange, [&] { ++calls; });
    EventSignaller::create(&widget, QEvent::Drop, [&] { calls += 100; });
    widget.setEnabled(false);
    EXPECT_EQ(calls, 1);
}
