#include <Pellix/DisclosableView.h>

#include <Pellix/BusyIndicator.h>
#include <Pellix/Label.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace Tessary {

namespace {

// The disclosure triangle: only its picture, closed or disclosed.
class DisclosureButton : public QPushButton {
public:
    explicit DisclosureButton(QWidget* inParent) : QPushButton(inParent)
    {
        m_icon.addPixmap(QPixmap(QStringLiteral(":/Tessary/DisclosureButton_Closed.png")), QIcon::Normal, QIcon::Off);
        m_icon.addPixmap(QPixmap(QStringLiteral(":/Tessary/DisclosureButton_Disclosed.png")), QIcon::Normal, QIcon::On);
        setCheckable(true);
        setFlat(true);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize sizeHint() const override { return PictureSize() + QSize(5, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPixmap picture = m_icon.pixmap(PictureSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                              isChecked() ? QIcon::On : QIcon::Off);
        painter.drawPixmap(0, (height() - picture.height()) / 2, picture);
    }

private:
    QSize PictureSize() const
    {
        const QList<QSize> sizes = m_icon.availableSizes(QIcon::Normal, QIcon::Off);
        return sizes.isEmpty() ? QSize() : sizes.first();
    }

    QIcon m_icon;
};

}  // namespace

DisclosableView::DisclosableView(QWidget* inParent) : QWidget(inParent)
{
    setContentsMargins(0, 0, 0, 0);
    m_button = new DisclosureButton(this);
    m_title = new Label(this);
    m_busy = new BusyIndicator(this);
    m_busy->hide();
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_button, 0, 0, Qt::AlignLeft);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    titleRow->addWidget(m_busy, 0, Qt::AlignRight);
    m_layout->addLayout(titleRow, 0, 1, Qt::AlignJustify);
    m_layout->setColumnStretch(0, 0);
    m_layout->setColumnStretch(1, 1);
    m_layout->setRowStretch(0, 0);
    m_layout->setRowStretch(1, 1);
    connect(m_button, &QPushButton::toggled, this, &DisclosableView::SetDisclosed);
}

DisclosableView::~DisclosableView() = default;

void DisclosableView::SetView(QWidget* inView)
{
    m_view = inView;
    if (!m_view) return;
    m_layout->addWidget(m_view, 1, 1);
    m_view->setVisible(m_disclosed);
}

void DisclosableView::SetDisclosed(bool inDisclosed)
{
    if (inDisclosed == m_disclosed) return;
    if (m_view) m_view->setVisible(inDisclosed);
    m_disclosed = inDisclosed;
    // The button's own toggle lands here again and stops at the check above.
    m_button->setChecked(inDisclosed);
    emit DisclosureStateChanged(inDisclosed);
    updateGeometry();
}

void DisclosableView::SetTitle(const QString& inTitle) { m_title->SetText(inTitle); }

void DisclosableView::SetTitle(const QString& inTitle, const QFont& inFont)
{
    m_title->SetText(inTitle);
    m_title->setFont(inFont);
}

void DisclosableView::SetTitlePrototype(const QString& inPrototype) { m_title->SetPrototypeText(inPrototype); }

void DisclosableView::SetBusy(bool inBusy)
{
    if (inBusy) {
        m_busy->show();
        m_busy->Start();
    } else {
        m_busy->Stop();
        m_busy->hide();
    }
}

QSize DisclosableView::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_view) hint.setWidth(std::max(hint.width(), m_button->sizeHint().width() + m_view->sizeHint().width()));
    return hint;
}

}  // namespace Tessary
