// Test main for Qt tests: a QApplication on the offscreen platform around the GoogleTest run,
// with one look everywhere: the Fusion style, DejaVu Sans 9 pt and a device pixel ratio of 1.
#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <Pendra/Localization.h>
#include <QStyleFactory>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Pictures are compared pixel by pixel: no scaling by screen or environment.
    setenv("QT_SCALE_FACTOR", "1", 1);
    setenv("QT_AUTO_SCREEN_SCALE_FACTOR", "0", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);  // also sets the process locale from the environment
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    // English texts whatever the locale; tests of German texts set German themselves.
    Pendra::SetLanguage("en");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
