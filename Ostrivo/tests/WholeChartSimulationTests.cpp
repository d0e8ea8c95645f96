// A whole chart measured by simulation: the simulated table, the FOGRA39L table layout and
// spectra matched to its Lab, walked as the measuring thread walks it while a user thread
// answers the prompts; the result checked with LittleCMS's IT8 reader.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <Colvarin/Illuminants.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/Message.h>
#include <Ostrivo/MeterFunctions.h>
#include <Ostrivo/TMTDb.h>
#include <Rebbelon/Rebbelon.h>
#include <TestSupport/CgatsText.h>
#include <TestSupport/Files.h>
#include <TestSupport/LcmsIt8.h>

#include "SequencerFixture.h"

using namespace Ostrivo;
using OstrivoTest::SequencerTest;

namespace {

const char* const kLayout = "FOGRA39L table";
constexpr int kPatches = 1617;
const char* const kInks[] = {"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"};

std::vector<double> KernelGrid()
{
    std::vector<double> waves;
    for (int i = 0; i < 36; ++i)
        waves.push_back(380.0 + 10.0 * i);
    return waves;
}

// The user: answers every prompt that waits for the user, woken by the device-layer signal.
// cancelKind: the prompt kind it cancels instead (-1 none).
class User {
public:
    User(TMIFPtr mif, int cancelKind) : m_mif(std::move(mif)), m_cancelKind(cancelKind)
    {
        m_connection = Message::signal.connect([this](MIFMessage kind, std::string, bool waiting) {
            if (!waiting)
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending.push_back(kind);
            m_wake.notify_all();
        });
        m_thread = std::thread([this] { Run(); });
    }
    ~User()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_wake.notify_all();
        }
        m_thread.join();
    }
    std::vector<int> Answered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answered;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_done || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            const int kind = m_pending.front();
            m_pending.erase(m_pending.begin());
            m_answered.push_back(kind);
            lock.unlock();
            if (kind == m_cancelKind)
                TCMS_MIFCancel(m_mif);
            else
                TCMS_MIFContinue(m_mif);
            lock.lock();
        }
    }

    TMIFPtr m_mif;
    int m_cancelKind;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<int> m_pending;
    std::vector<int> m_answered;
    bool m_done = false;
    boost::signals2::scoped_connection m_connection;
    std::thread m_thread;
};

struct Measured {
    std::vector<int> samples;
    std::vector<std::vector<double>> device, lab, spectra;
};

class WholeChartTest : public SequencerTest {
protected:
    void SetUp() override
    {
        SequencerTest::SetUp();
        TCMS_MeterSetDummy("Gretag EyeOne IO");
        ASSERT_EQ(TCMS_MeterDetect(), 0);
        m_file = std::string(HALVORN_SOURCE_DIR) + "/data/cms/layout/FOGRA39L_table.it8";
    }
    // The layout file's device values with spectra the kernel matches to its Lab.
    TCgats SpectralChart() const
    {
        const TCgats layout(m_file.c_str());
        const TIlluminantAndObserver pair(TCMS_GetDefaultIlluminant(m_library), TCMS_GetDefaultObserver(m_library));
        double white[3];
        pair.GetXYZWhite(white);
        const TLabSpace space(white);
        TCgats::Rows coordinates, spectra;
        for (int s = 0; s < layout.GetNrSamples(0); ++s) {
            std::vector<double> device(4);
            double lab[3], xyz[3];
            layout.GetCoordinates(0, s, device.data());
            layout.GetLab(0, s, lab);
            space.LabToXYZ(lab, xyz);
            std::vector<double> spectrum;
            pair.CalculateMatchingSpectrum(xyz, white, nullptr, 0, spectrum);
            coordinates.push_back(device);
            spectra.push_back(spectrum);
        }
        return TCgats(100, 0, coordinates, {}, {}, spectra, KernelGrid(), {}, {}, 0, 0, 0, false);
    }
    // The measuring thread's walk: scan rows, measure each sample, until the end or a failure.
    Measured Run(const TCgats& simulated, int* endCode, std::vector<int>* answered)
    {
        const TMIFPtr mif = TCMS_MIFNew(kLayout, false, &simulated);
        EXPECT_TRUE(mif);
        Measured measured;
        if (!mif)
            return measured;
        User user(mif, -1);
        TCMS_MIFMeterSetMeasurementMode(mif, MIFMeasurementModeScan);
        TCMS_MIFMoveToTableStart(mif, -1, false);
        int code;
        TIlluminant* illuminant = TCMS_GetDefaultIlluminant(m_library);
        TObserver* observer = TCMS_GetDefaultObserver(m_library);
        while ((code = TCMS_MIFMoveToNextSample(mif)) >= 0) {
            const auto measurement = TCMS_MIFMeasCurrentNew(mif, false);
            if (!measurement)
                break;
            std::vector<double> lab(3);
            measurement->GetLAB(illuminant, observer, nullptr, lab.data());
            measured.samples.push_back(code);
            measured.device.push_back(TCMS_MIFGetCurrentCoord(mif));
            measured.lab.push_back(lab);
            measured.spectra.push_back(measurement->GetUniformSpectrum(nullptr, nullptr, nullptr));
        }
        *endCode = code;
        *answered = user.Answered();
        return measured;
    }

    std::string m_file;
};

TEST_F(WholeChartTest, MeasuresEveryPatchOfTheThreeTablesRowByRow)
{
    const TCgats simulated = SpectralChart();
    int end = 0;
    std::vector<int> answered;
    // The simulated table's line per measurement goes to the debug output, nothing to standard
    // output.
    static std::mutex debugMutex;
    std::vector<std::string> debug;
    dbg_set_sink(
        [](const char* text, void* to) {
            std::lock_guard<std::mutex> lock(debugMutex);
            static_cast<std::vector<std::string>*>(to)->push_back(text);
        },
        &debug);
    testing::internal::CaptureStdout();
    const Measured measured = Run(simulated, &end, &answered);
    const std::string printed = testing::internal::GetCapturedStdout();
    dbg_set_sink(nullptr, nullptr);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(end, TMeasureInterFace::kMoveEnd);
    // One measurement per row: 21 rows of 28 in each of the first two tables; the last
    // table's 441 patches lie in 15 full rows and one row of 21.
    EXPECT_EQ(std::count(debug.begin(), debug.end(), "MeasureSpectrum Dummy Table "), 21 + 21 + 16);
    ASSERT_EQ(measured.samples.size(), static_cast<std::size_t>(kPatches));
    for (int s = 0; s < kPatches; ++s)
        ASSERT_EQ(measured.samples[s], s);
    // Per table: the placement and three reference points.
    const std::vector<int> table{3, 4, 5, 6};
    std::vector<int> expected;
    for (int t = 0; t < 3; ++t)
        expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(answered, expected);

    // The measurements as a CGATS file (device values as fractions: 1 no ink).
    const TCgats written(0, 1, measured.device, measured.lab, {}, measured.spectra, KernelGrid(), {}, {}, 0, 0, 0,
                         false);
    ASSERT_EQ(written.GetErrorCode(), 0) << written.GetErrorMsg();
    const std::string path = m_writable.str() + "/measured.it8";
    ASSERT_EQ(written.SaveAs(path.c_str()), 0);

    const TestSupport::LcmsIt8 result(path);
    const TestSupport::LcmsIt8 layout(m_file);
    ASSERT_TRUE(result);
    ASSERT_TRUE(layout);
    // The device values as the layout file gives them: the fractions of the measure interface
    // are written as the percent texts of the file, and LittleCMS reads the same numbers.
    const std::string resultText = TestSupport::readFile(path);
    const std::string layoutText = TestSupport::readFile(m_file);
    for (const char* ink : kInks)
        EXPECT_EQ(TestSupport::cgatsFieldTexts(resultText, ink), TestSupport::cgatsFieldTexts(layoutText, ink)) << ink;
    double worst = 0;
    for (int s = 0; s < kPatches; ++s) {
        for (const char* ink : kInks)
            ASSERT_EQ(result.value(s, ink), layout.value(s, ink)) << s << " " << ink;
        const double got[3] = {result.value(s, "LAB_L"), result.value(s, "LAB_A"), result.value(s, "LAB_B")};
        const double want[3] = {layout.value(s, "LAB_L"), layout.value(s, "LAB_A"), layout.value(s, "LAB_B")};
        const double difference = TLabSpace::CalcDeltaE(got, want, kDeltaE76);
        worst = std::max(worst, difference);
        ASSERT_LT(difference, 0.01) << "patch " << s;
    }
    RecordProperty("worstDeltaE", std::to_string(worst));

    // A second run fed with that file gives the same spectra, value for value.
    const TCgats again(path.c_str());
    ASSERT_EQ(again.GetErrorCode(), 0);
    TCMS_MeterDelete();
    ASSERT_EQ(TCMS_MeterDetect(), 0);
    const Measured second = Run(again, &end, &answered);
    ASSERT_EQ(second.spectra.size(), static_cast<std::size_t>(kPatches));
    for (int s = 0; s < kPatches; ++s)
        ASSERT_EQ(second.spectra[s], measured.spectra[s]) << s;
}

TEST_F(WholeChartTest, CancelDuringAReferencePromptEndsTheMove)
{
    const TMIFPtr mif = TCMS_MIFNew(kLayout, false, nullptr);
    ASSERT_TRUE(mif);
    User user(mif, MIFMessageSecondReferencePoint);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TCMS_MIFMoveToNextSample(mif), TMeasureInterFace::kMoveCancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(mif->GetChartTables()->GetOption(), 0); // no table placed
    EXPECT_EQ(user.Answered(), std::vector<int>({3, 4, 5}));
}

} // namespace
