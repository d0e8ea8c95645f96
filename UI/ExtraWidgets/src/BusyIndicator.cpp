#include <Pellix/BusyIndicator.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tessary {

BusyIndicatorImpDefault::BusyIndicatorImpDefault(QWidget* inParent) : BusyIndicatorImp(inParent)
{
    for (int i = 0; i < 8; ++i) m_frames.push_back(QPixmap(QStringLiteral(":/Tessary/Busy_%1.png").arg(i)));
    m_picture = new QLabel(this);
    m_picture->setPixmap(m_frames[0]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

BusyIndicatorImpDefault::~BusyIndicatorImpDefault() = default;

QSize BusyIndicatorImpDefault::sizeHint() const { return m_frames[0].size(); }

void BusyIndicatorImpDefault::Start()
{
    // A running animation keeps its phase.
    if (!m_timer.isActive()) m_timer.start(kFrameInterval);
}

void BusyIndicatorImpDefault::Stop() { m_timer.stop(); }

void BusyIndicatorImpDefault::Tick()
{
    m_frameIndex = qint16((m_frameIndex + 1) % m_frames.size());
    m_picture->setPixmap(m_frames[m_frameIndex]);
}

BusyIndicator::BusyIndicator(QWidget* inParent) : QWidget(inParent)
{
    m_imp = new BusyIndicatorImpDefault(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_imp);
}

BusyIndicator::~BusyIndicator() = default;

void BusyIndicator::Start() { m_imp->Start(); }

void BusyIndicator::Stop() { m_imp->Stop(); }

BusyIndicatorLabel::BusyIndicatorLabel(QWidget* inParent) : QWidget(inParent)
{
    setObjectName(QStringLiteral("BusyIndicatorLabel"));
    setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_indicator = new BusyIndicator(this);
    m_indicator->setAttribute(Qt::WA_MacSmallSize);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(m_indicator);
    layout->addSpacing(5);
    setLayout(layout);
    m_delay.setInterval(kDelay);
    connect(&m_delay, &QTimer::timeout, this, [this] { UpdateText(); });
    SetText(QString());
}

BusyIndicatorLabel::~BusyIndicatorLabel() = default;

void BusyIndicatorLabel::SetText(const QString& inText)
{
    m_text = inText;
    if (!m_text.isEmpty()) {
        m_delay.start();
    } else {
        m_delay.stop();
        UpdateText();
    }
}

void BusyIndicatorLabel::UpdateText()
{
    m_label->setText(m_text);
    if (!m_text.isEmpty()) {
        m_delay.stop();
        m_indicator->Start();
        show();
    } else {
        m_indicator->Stop();
        hide();
    }
}

}  // namespace Tessary
