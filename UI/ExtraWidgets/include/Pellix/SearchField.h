// A one-line search box: magnifier that turns into a clear button, optional menu arrow.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QWidget>

#include <functional>

namespace Tessary {

// The look and behaviour of a search field.
class PELLIX_EXPORT SearchFieldImpl : public QWidget {
public:
    explicit SearchFieldImpl(QWidget* inParent = nullptr);
    ~SearchFieldImpl() override;

    virtual void SetPlaceholderText(const QString& inText) = 0;
    virtual QString GetSearchString() const = 0;
    virtual void SetSearchString(const QString& inText) = 0;
    virtual void ClearSearchString() = 0;
    virtual void SetHasMenuDropDown(bool inHasMenu) = 0;
    virtual bool GetHasMenuDropDown() const = 0;
    // The global position at which a drop-down menu opens.
    virtual QPoint GetMenuPosition() = 0;

    void SetPrototypeText(const QString& inText);
    void SetChangeCallback(const std::function<void()>& inCallback);
    void SetMenuCallback(const std::function<void()>& inCallback);

protected:
    void SearchStringChanged();
    void MenuDropDownClicked();

    QString m_prototypeText;

private:
    std::function<void()> m_changeCallback;
    std::function<void()> m_menuCallback;
};

class PELLIX_EXPORT SearchField : public QWidget {
    Q_OBJECT
public:
    explicit SearchField(QWidget* inParent = nullptr);
    ~SearchField() override;

    void SetPlaceholderText(const QString& inText);
    QString GetSearchString() const;
    void SetSearchString(const QString& inText);
    void ClearSearchString();
    void SetHasMenuDropDown(bool inHasMenu);
    bool GetHasMenuDropDown() const;
    // Takes effect at the next size hint.
    void SetPrototypeText(const QString& inText);
    QWidget* GetImpl();

signals:
    void SearchFieldChanged();
    void ShowMenu(const QPoint& inPosition);

private:
    void SearchStringModified();
    void MenuDropDownClicked();

    SearchFieldImpl* m_impl;
};

}  // namespace Tessary
