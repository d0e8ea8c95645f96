// The splash screen of the start, also shown as the about box.
#pragma once

#include <QSplashScreen>

#include <string>

namespace Halvic {

// The version text as drawn: the first "%s" of the text replaced by the build text; a text
// without "%s" stays as it is.
std::string makeVersionText(const std::string& localizedVersion);

class HVN_SplashScreen : public QSplashScreen {
public:
    // Shows "splashscreenTQZ.png" of the resources folder (empty when it is missing).
    HVN_SplashScreen();
    ~HVN_SplashScreen() override;

    // Shows the splash screen application-modal and returns after the first click on it.
    void showUntilClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void drawContents(QPainter* painter) override;

private:
    bool clicked = false;
};

}  // namespace Halvic
