#include "ServerFixture.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_Localization.h>

#include <filesystem>
#include <fstream>

namespace HalvornTest {

void ServerFixture::SetUp()
{
    Installation::SetUp();
    m_server.emplace("XJ_SERVER", std::nullopt);
    Scribbon::ErrorLogger::install(new RecordingLogger(logLines));
}

void ServerFixture::TearDown()
{
    Halvic::HVN_ApplicationContext::getPrintingConditionDatabase().reset();
    Scribbon::ErrorLogger::install(nullptr);
    m_server.reset();
    Installation::TearDown();
}

void ServerFixture::serve(const std::string& fields)
{
    if (!fields.empty()) {
        std::ofstream out(std::filesystem::path(root()) / "halvic" / "fields.json", std::ios::binary | std::ios::trunc);
        out << "{\"fields\": {" << fields << "}}";
    }
    Halvic::HVN_ApplicationContext::getPrintingConditionDatabase() = std::make_shared<Halvic::HVN_Halvic>();
}

QString tr(const char* key) { return QString::fromStdString(Halvic::translateKey(key)); }
QString tr(const std::string& key) { return tr(key.c_str()); }

}  // namespace HalvornTest
