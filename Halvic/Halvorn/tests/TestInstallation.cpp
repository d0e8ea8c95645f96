// Test fixtures of the program's services.
#include "TestInstallation.h"

#include <HalvornCore/HVN_Localization.h>

#include <Pendra/FileSupport.h>
#include <Pendra/Packages.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdlib>
#include <ctime>

namespace HalvornTest {

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
{
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

void ensureDemoEnvironment()
{
    const std::string data = std::string(HALVORN_SOURCE_DIR) + "/data/";
    setenv("XJ_CMS", (data + "cms/").c_str(), 0);
    setenv("XJ_DATA_DGC", (data + "dgc/").c_str(), 0);
    setenv("XJ_DATA_SCREENS", (data + "screens/").c_str(), 0);
}

void Installation::SetUp()
{
    namespace fs = std::filesystem;
    ensureDemoEnvironment();
    fs::create_directories(m_dir / "bin");
    fs::create_directories(m_dir / "dat");
    fs::create_directory_symlink(fs::path(HALVORN_SOURCE_DIR) / "data/resources", m_dir / "dat/Resources");
    fs::create_directories(m_dir / "mondavel/halvic");
    fs::copy_file(fs::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json",
                  m_dir / "mondavel/halvic/fields.json");
    Pendra::FileSupport::SetAppPackageFolderOverride(m_dir / "bin");
    m_mondavel.emplace("xj_data_mondavel", root());
    Halvic::registerApplicationPackage();
}

void Installation::TearDown()
{
    m_mondavel.reset();
    Pendra::Packages::GetInstance().PopPackage();
    Pendra::FileSupport::SetAppPackageFolderOverride(std::filesystem::path());
}

BoxRecorder::BoxRecorder() : m_timer(new QTimer(this))
{
    m_timer->setInterval(5);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer->start();
}

BoxRecorder::~BoxRecorder() { m_timer->stop(); }

void BoxRecorder::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    m_boxes.push_back({box->windowTitle(), box->text(), box->detailedText(), box->informativeText()});
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        box->done(0);
}

std::time_t localMoment(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace HalvornTest
