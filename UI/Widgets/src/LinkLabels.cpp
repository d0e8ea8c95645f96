// Link markup, the disabled look of HyperLink and the menu of DropDownLink.
#include "Lembrac/LinkLabels.h"

#include "Lembrac/EventSignaller.h"
#include "Lembrac/SignalForwarder.h"
#include "Lembrac/WidgetStyle.h"

#include <Fylgrin/Fylgrin.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QPixmap>

#include <vector>

std::string HyperLink::toEscapedHtml(const std::string& text, bool escapeSpaces)
{
    std::vector<char16_t> units(text.size() + 1);
    if (Utf8ToUnicode(text.c_str(), units.data(), static_cast<int>(units.size())) == 0)
        return std::string();
    // Every character written is ASCII, so the UTF-8 result is built directly.
    std::string out;
    for (const char16_t* c = units.data(); *c; ++c) {
        const unsigned unit = *c;
        if (unit >= 128) {
            out += "&#" + std::to_string(unit) + ";";
        } else if (escapeSpaces && (unit == ' ' || unit == '\t' || unit == '\n' || unit == '\v' || unit == '\f' ||
                                    unit == '\r' || unit == '_')) {
            out += "&#160;";
        } else {
            switch (unit) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += static_cast<char>(unit);
            }
        }
    }
    return out;
}

QString HyperLink::linkMarkup(const QString& text, const QString& link)
{
    const std::string href = toEscapedHtml(link.toStdString(), false);
    const std::string shown = toEscapedHtml(text.toStdString(), true);
    return QString::fromStdString("<a href=\"" + href + "\">" + shown + "</a>");
}

HyperLink::HyperLink(QWidget* parent, const QString& text, const QString& link)
    : QLabel(parent), plainText(text), markup(linkMarkup(text, link))
{
    setText(markup);
    EventSignaller::create(this, QEvent::EnabledChange, [this] { onEnabledChange(); });
}

HyperLink::~HyperLink() = default;

void HyperLink::onEnabledChange()
{
    if (isEnabled()) {
        setText(markup);
        return;
    }
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setText(plainText);
}

DropDownLink::DropDownLink(const QString& text, const QString& link, QWidget* parent)
    : QWidget(parent), linkLabel(new QLabel(HyperLink::linkMarkup(text, link), this)), arrowLabel(new QLabel(this))
{
    Widgets::setSmallFontSize(linkLabel);
    arrowLabel->setPixmap(QPixmap(":/MiniDropDown.png"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(linkLabel);
    layout->addWidget(arrowLabel);
    adjustSize();
    menu = std::make_unique<QMenu>();
    sigfwd::connect_to_function<void(const QString&)>(linkLabel, SIGNAL(linkActivated(const QString&)),
                                                      [this](const QString&) { showMenu(); });
    sigfwd::connect_to_function<void(const QString&)>(arrowLabel, SIGNAL(linkActivated(const QString&)),
                                                      [this](const QString&) { showMenu(); });
    connectMenu();
}

DropDownLink::~DropDownLink() = default;

void DropDownLink::connectMenu()
{
    sigfwd::connect_to_function<void()>(menu.get(), SIGNAL(aboutToShow()), [this] { onAboutToShow(); });
}

void DropDownLink::showMenu() { menu->popup(arrowLabel->mapToGlobal(arrowLabel->frameRect().topRight())); }

void DropDownLink::addAction(QAction* action) { menu->addAction(action); }
void DropDownLink::addSeparator() { menu->addSeparator(); }
void DropDownLink::insertMenu(QAction* before, QMenu* submenu) { menu->insertMenu(before, submenu); }

void DropDownLink::clearMenu()
{
    menu = std::make_unique<QMenu>();
    connectMenu();
}
