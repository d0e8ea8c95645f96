// Labels showing a text as a hyperlink: HyperLink, which turns into underlined plain text while
// disabled, and DropDownLink, a small link with an arrow that opens a menu.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QLabel>

#include <boost/signals2/signal.hpp>

#include <memory>
#include <string>

class QAction;
class QMenu;
class ScopedConnection;

class LEMBRAC_EXPORT HyperLink : public QLabel {
public:
    HyperLink(QWidget* parent, const QString& text, const QString& link);
    ~HyperLink() override;

    // UTF-8 text as HTML that a rich-text label shows literally: characters from 128 up become
    // numeric references (one per UTF-16 unit), markup characters entity references and, when
    // escaping spaces, blanks and underscores no-break spaces. Invalid UTF-8 gives "".
    static std::string toEscapedHtml(const std::string& text, bool escapeSpaces);
    // The anchor markup: the link escaped without the blank rule inside double quotes, so that
    // linkActivated reports it unchanged, and the shown text with blanks kept from breaking.
    static QString linkMarkup(const QString& text, const QString& link);

private:
    void onEnabledChange();

    QString plainText;
    QString markup;
};

class LEMBRAC_EXPORT DropDownLink : public QWidget {
public:
    DropDownLink(const QString& text, const QString& link, QWidget* parent = nullptr);
    ~DropDownLink() override;

    boost::signals2::signal<void()> menuAboutToShow;

    void showMenu();
    void addAction(QAction* action);
    void addSeparator();
    void insertMenu(QAction* before, QMenu* menu);
    // Replaces the menu by an empty one that still raises menuAboutToShow.
    void clearMenu();
    QLabel* getLinkLabel() const { return linkLabel; }

private:
    void connectMenu();
    void onAboutToShow() { menuAboutToShow(); }

    QLabel* linkLabel = nullptr;
    QLabel* arrowLabel = nullptr;
    std::unique_ptr<QMenu> menu;
};
