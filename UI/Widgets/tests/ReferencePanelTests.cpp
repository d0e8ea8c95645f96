// A panel of the library's small widgets against its reference picture.
#include <Lembrac/ElidingLabel.h>
#include <Lembrac/LineWidgets.h>
#include <Lembrac/LinkLabels.h>

#include <TestSupport/ImageReference.h>

#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(ReferencePanel, LinesLabelsAndLinks)
{
    QWidget panel;
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&panel);
    layout->addWidget(new LineWidget(&panel, Qt::Horizontal));
    layout->addWidget(new FadeOutLineWidget(&panel, Qt::Horizontal));
    auto* right = new ElidingLabel("Cyan separation of the second press run", &panel, Qt::AlignLeft);
    auto* middle = new ElidingLabel("Magenta separation of the second press run", &panel, Qt::AlignCenter);
    middle->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(right);
    layout->addWidget(middle);
    layout->addWidget(new HyperLink(&panel, "Open job", "job"));
    auto* disabled = new HyperLink(&panel, "Closed job", "job");
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    auto* frame = new LineFrame(&panel);
    frame->setTop(false);
    frame->setMinimumHeight(12);
    layout->addWidget(frame);
    panel.setFixedSize(140, 190);
    TestSupport::expectMatchesReference(panel.grab().toImage(), "LembracPanel");
}
