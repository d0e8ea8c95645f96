// The default search field's widgets, their placement and the pointer shapes over them.
#include "SearchFieldImplDefault.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace Tessary {

SearchFieldImplDefault::SearchFieldImplDefault(QWidget* inParent)
    : SearchFieldImpl(inParent),
      m_dropDown(new QToolButton(this)),
      m_lineEdit(new QLineEdit(this)),
      m_searchIcon(new QLabel(this)),
      m_cancelButton(new QPushButton(this))
{
    m_dropDown->setIcon(QIcon(QPixmap(QStringLiteral(":/Tessary/DropDownIndicator.png"))));
    m_dropDown->setFixedWidth(14);
    m_dropDown->hide();

    QMargins margins = m_lineEdit->textMargins();
    margins.setRight(margins.right() + 24);  // room for the icon at the right end
    m_lineEdit->setTextMargins(margins);

    m_searchIcon->setMargin(0);
    m_searchIcon->setPixmap(QPixmap(QStringLiteral(":/Tessary/DoSearch.png")));
    m_searchIcon->setMouseTracking(true);
    m_searchIcon->show();

    m_cancelButton->setIcon(QIcon(QStringLiteral(":/Tessary/CancelSearch.png")));
    m_cancelButton->setMinimumSize(16, 16);
    m_cancelButton->setMaximumSize(16, 16);
    m_cancelButton->setFlat(true);
    m_cancelButton->setMouseTracking(true);
    m_cancelButton->hide();
    m_cancelButton->setFocusPolicy(Qt::NoFocus);

    m_lineEdit->installEventFilter(this);
    m_cancelButton->installEventFilter(this);
    m_searchIcon->installEventFilter(this);
    PlaceIcons(m_lineEdit->size());

    connect(m_lineEdit, &QLineEdit::textChanged, this, &SearchFieldImplDefault::TextChanged);
    connect(m_cancelButton, &QPushButton::clicked, m_lineEdit, &QLineEdit::clear);
    connect(m_dropDown, &QToolButton::clicked, this, &SearchFieldImplDefault::DropDownClicked);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SearchFieldImplDefault::~SearchFieldImplDefault() = default;

void SearchFieldImplDefault::SetPlaceholderText(const QString& inText)
{
    m_placeholderText = inText;
    m_lineEdit->setPlaceholderText(inText);
}

QString SearchFieldImplDefault::GetSearchString() const { return m_lineEdit->text(); }

void SearchFieldImplDefault::SetSearchString(const QString& inText) { m_lineEdit->setText(inText); }

void SearchFieldImplDefault::ClearSearchString() { m_lineEdit->clear(); }

void SearchFieldImplDefault::SetHasMenuDropDown(bool inHasMenu)
{
    m_hasDropDown = inHasMenu;
    m_dropDown->setVisible(inHasMenu);
    LayOut(size());
}

bool SearchFieldImplDefault::GetHasMenuDropDown() const { return m_hasDropDown; }

QPoint SearchFieldImplDefault::GetMenuPosition() { return mapToGlobal(QPoint(m_dropDown->x(), height())); }

void SearchFieldImplDefault::resizeEvent(QResizeEvent* inEvent)
{
    SearchFieldImpl::resizeEvent(inEvent);
    LayOut(inEvent->size());
}

void SearchFieldImplDefault::LayOut(const QSize& inSize)
{
    const int left = m_hasDropDown ? m_dropDown->width() - 1 : 0;
    m_lineEdit->setGeometry(left, 1, inSize.width() - left, inSize.height() - 2);
    PlaceIcons(m_lineEdit->size());
    if (m_dropDown->isVisibleTo(this))
        m_dropDown->setGeometry(0, 0, left + 2, inSize.height());
}

void SearchFieldImplDefault::PlaceIcons(const QSize& inEditSize)
{
    const QPoint position(m_lineEdit->x() + inEditSize.width() - 19,
                          m_lineEdit->y() + (inEditSize.height() - 16) / 2);
    m_searchIcon->move(position);
    m_cancelButton->move(position);
}

void SearchFieldImplDefault::TextChanged(const QString& inText)
{
    m_searchIcon->setVisible(inText.isEmpty());
    m_cancelButton->setVisible(!inText.isEmpty());
    SearchStringChanged();
}

void SearchFieldImplDefault::DropDownClicked()
{
    MenuDropDownClicked();
    m_dropDown->clearFocus();
}

bool SearchFieldImplDefault::eventFilter(QObject* inWatched, QEvent* inEvent)
{
    if (inWatched == m_lineEdit) {
        if (inEvent->type() == QEvent::Resize) {
            PlaceIcons(static_cast<QResizeEvent*>(inEvent)->size());
        } else if (inEvent->type() == QEvent::MouseMove) {
            const QPoint position = static_cast<QMouseEvent*>(inEvent)->pos();
            const QRect rect = m_lineEdit->rect();
            const bool overText = rect.contains(position) && position.x() < rect.right() - m_lineEdit->textMargins().right();
            m_lineEdit->setCursor(overText ? Qt::IBeamCursor : Qt::ArrowCursor);
        }
    } else if (inWatched == m_searchIcon || inWatched == m_cancelButton) {
        if (inEvent->type() == QEvent::MouseMove &&
            static_cast<QWidget*>(inWatched)->rect().contains(static_cast<QMouseEvent*>(inEvent)->pos()))
            m_lineEdit->setCursor(Qt::ArrowCursor);
    }
    return false;
}

QSize SearchFieldImplDefault::sizeHint() const
{
    QSize hint = m_lineEdit->sizeHint();
    hint.rheight() += 2;
    const int characters = std::max(m_placeholderText.length(), m_prototypeText.length());
    hint.setWidth(std::max(hint.width(), 9 * characters + 20));
    return hint;
}

}  // namespace Tessary
