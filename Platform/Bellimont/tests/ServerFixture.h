// A test server folder: a temporary xj_data_mondavel holding halvic/fields.json from the demo
// data, restored when the test ends.
#pragma once

#include <Bellimont/ServerProxy.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace BellimontTest {

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("xj_data_mondavel"))
            m_old = old;
        std::filesystem::create_directories(m_dir / "halvic");
        std::filesystem::copy_file(std::filesystem::path(HALVORN_SOURCE_DIR) / "data/mondavel/halvic/fields.json",
                                   m_dir / "halvic/fields.json");
        setenv("xj_data_mondavel", m_dir.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_old)
            setenv("xj_data_mondavel", m_old->c_str(), 1);
        else
            unsetenv("xj_data_mondavel");
    }
    std::filesystem::path storeFile() const { return m_dir / "halvic/printingconditions.sqlite"; }
    Halvic::PrintingConditionRecord named(const std::string& name) const
    {
        Halvic::PrintingConditionRecord record;
        Halvic::makePrintingConditionRecordDefaults(record);
        record.name = name;
        return record;
    }

    TestSupport::TempDir m_dir;

private:
    std::optional<std::string> m_old;
};

} // namespace BellimontTest
