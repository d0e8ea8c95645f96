// The search field shell, forwarding to its implementation.
#include "Pellix/SearchField.h"
#include "SearchFieldImplDefault.h"

#include <QVBoxLayout>

namespace Tessary {

SearchFieldImpl::SearchFieldImpl(QWidget* inParent) : QWidget(inParent) {}

SearchFieldImpl::~SearchFieldImpl() = default;

void SearchFieldImpl::SetPrototypeText(const QString& inText) { m_prototypeText = inText; }

void SearchFieldImpl::SetChangeCallback(const std::function<void()>& inCallback) { m_changeCallback = inCallback; }

void SearchFieldImpl::SetMenuCallback(const std::function<void()>& inCallback) { m_menuCallback = inCallback; }

void SearchFieldImpl::SearchStringChanged()
{
    if (m_changeCallback)
        m_changeCallback();
}

void SearchFieldImpl::MenuDropDownClicked()
{
    if (m_menuCallback)
        m_menuCallback();
}

SearchField::SearchField(QWidget* inParent) : QWidget(inParent), m_impl(new SearchFieldImplDefault(this))
{
    m_impl->SetChangeCallback([this] { SearchStringModified(); });
    m_impl->SetMenuCallback([this] { MenuDropDownClicked(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_impl);
}

SearchField::~SearchField() = default;

void SearchField::SetPlaceholderText(const QString& inText) { m_impl->SetPlaceholderText(inText); }

QString SearchField::GetSearchString() const { return m_impl->GetSearchString(); }

void SearchField::SetSearchString(const QString& inText) { m_impl->SetSearchString(inText); }

void SearchField::ClearSearchString() { m_impl->ClearSearchString(); }

void SearchField::SetHasMenuDropDown(bool inHasMenu) { m_impl->SetHasMenuDropDown(inHasMenu); }

bool SearchField::GetHasMenuDropDown() const { return m_impl->GetHasMenuDropDown(); }

void SearchField::SetPrototypeText(const QString& inText) { m_impl->SetPrototypeText(inText); }

QWidget* SearchField::GetImpl() { return m_impl; }

void SearchField::SearchStringModified() { emit SearchFieldChanged(); }

void SearchField::MenuDropDownClicked() { emit ShowMenu(m_impl->GetMenuPosition()); }

}  // namespace Tessary
