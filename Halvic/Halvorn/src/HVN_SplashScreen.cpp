// The splash screen: the splash image with the version text, and the about box that waits for
// a click.
#include <HalvornCore/HVN_SplashScreen.h>

#include <HalvornCore/HVN_Localization.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include <chrono>
#include <thread>

namespace Halvic {

namespace {
const char kSplashImage[] = "splashscreenTQZ.png";
const char kBuildText[] = "18.0.0 Build ";
const int kBuildNumber = 64;
const int kPollMilliseconds = 100;

QPixmap splashImage()
{
    const std::string path = getResourceFilePath(kSplashImage);
    return path.empty() ? QPixmap() : QPixmap(QString::fromUtf8(path.c_str()));
}
}  // namespace

std::string makeVersionText(const std::string& localizedVersion)
{
    std::string text = localizedVersion;
    const std::string::size_type at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, kBuildText + std::to_string(kBuildNumber));
    return text;
}

HVN_SplashScreen::HVN_SplashScreen() : QSplashScreen(splashImage()) {}

HVN_SplashScreen::~HVN_SplashScreen() = default;

void HVN_SplashScreen::showUntilClicked()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    repaint();
    while (!clicked) {
        QCoreApplication::processEvents();
        if (!clicked)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMilliseconds));
    }
}

void HVN_SplashScreen::mousePressEvent(QMouseEvent* event)
{
    clicked = true;
    QSplashScreen::mousePressEvent(event);
}

void HVN_SplashScreen::drawContents(QPainter* painter)
{
    QSplashScreen::drawContents(painter);
    const QRect r = rect();
    const std::string text = makeVersionText(translateKey("hvn.version"));
    painter->setFont(QApplication::font());
    painter->setPen(Qt::white);
    painter->drawText(QPoint(r.left() + r.width() - 180, r.top() + 40), QString::fromUtf8(text.c_str()));
}

}  // namespace Halvic
