// Warning and information texts of the warning strip and its size.
#include "Lembrac/WarningWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

WarningWidget::WarningWidget(QWidget* parent)
    : QWidget(parent), iconLabel(new QLabel(this)), textLabel(new QLabel(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    iconLabel->setPixmap(QPixmap(":/WarningIcon.png"));
    iconLabel->hide();
    textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    textLabel->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(iconLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(textLabel, 1, Qt::AlignTop);
}

WarningWidget::~WarningWidget() = default;

void WarningWidget::setWarning(const QString& text)
{
    warning = !text.isEmpty();
    textLabel->setText(text);
    iconLabel->setVisible(warning);
    updateGeometry();
}

void WarningWidget::setInfo(const QString& text)
{
    warning = false;
    textLabel->setText(text);
    iconLabel->hide();
    updateGeometry();
}

void WarningWidget::setNumberOfLines(int n)
{
    if (n <= 0)
        return;
    const QFontMetrics metrics(textLabel->font());
    setMinimumHeight(metrics.lineSpacing() * (n - 1) + n * metrics.height());
}

void WarningWidget::setTextWordWrap(bool on) { textLabel->setWordWrap(on); }

QSize WarningWidget::sizeHint() const
{
    QSize size = QFontMetrics(textLabel->font()).boundingRect(textLabel->text()).size();
    int width = size.width();
    if (warning)
        width += iconLabel->sizeHint().width() + layout()->spacing() + 8;
    size.setWidth(width + 8);
    return size;
}
