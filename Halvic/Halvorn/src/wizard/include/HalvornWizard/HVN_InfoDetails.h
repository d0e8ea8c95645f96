// The information window of the wizard's help links: a text and, for some links, an animation.
#pragma once

#include <QMainWindow>
#include <QString>

#include <string>

class QVBoxLayout;

namespace Halvic {

class HVN_InfoDetails : public QMainWindow {
public:
    // A top-level fixed-size dialog window titled "hvn.info"; the animation (a file path, empty
    // for none) shows under the text when it can be read. The window deletes itself on close.
    explicit HVN_InfoDetails(const QString& text, const QString& animationPath = QString());

    // "<p><b><font color='#1e89fc' >" + the key's text + "</b></p>".
    static QString header(const char* key);
    // The window text of "#rm_mindot", "#rm_dotpopulation" and "#rm_screenname"; empty for any
    // other link. animation receives the resource file name of the link's picture (or "").
    static QString linkText(const std::string& link, std::string& animation);
    // A new window over the text and the resource picture, application-modal and shown.
    static HVN_InfoDetails* open(const QString& text, const std::string& animation);

private:
    QVBoxLayout* layout;
};

}  // namespace Halvic
