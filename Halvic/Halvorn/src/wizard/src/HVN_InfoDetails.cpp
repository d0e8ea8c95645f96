#include <HalvornWizard/HVN_InfoDetails.h>

#include <HalvornCore/HVN_Localization.h>

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include "WizardTexts.h"

namespace Halvic {

HVN_InfoDetails::HVN_InfoDetails(const QString& text, const QString& animationPath)
    : QMainWindow(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(translateKey("hvn.info")));
    auto* central = new QWidget(this);
    central->setContentsMargins(30, 30, 30, 30);
    layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(text, central));
    if (!animationPath.isEmpty()) {
        auto* movie = new QMovie(animationPath, QByteArray(), this);
        if (movie->isValid()) {
            auto* picture = new QLabel(central);
            picture->setMovie(movie);
            layout->addWidget(picture, 0, Qt::AlignHCenter);
            movie->start();
        } else {
            delete movie;
        }
    }
    setCentralWidget(central);
}

QString HVN_InfoDetails::header(const char* key)
{
    return "<p><b><font color='#1e89fc' >" + wizardText(key) + "</b></p>";
}

QString HVN_InfoDetails::linkText(const std::string& link, std::string& animation)
{
    animation.clear();
    if (link == "#rm_mindot")
        return header("hvn.info.mindot") + wizardText("hvn.info.mindot_details");
    if (link == "#rm_dotpopulation") {
        animation = "dot_population_animated_gif.gif";
        return header("hvn.info.dot_population") + wizardText("hvn.info.dot_population_details");
    }
    if (link == "#rm_screenname")
        return header("hvn.info.screen_name") + wizardText("hvn.info.screen_name_details");
    return QString();
}

HVN_InfoDetails* HVN_InfoDetails::open(const QString& text, const std::string& animation)
{
    const std::string path = animation.empty() ? std::string() : getResourceFilePath(animation);
    auto* window = new HVN_InfoDetails(text, QString::fromStdString(path));
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

} // namespace Halvic
