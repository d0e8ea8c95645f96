// Processor dispatch and counters, the factories, the parameter dispatcher and the library's
// initialisation export.
#include <Plorvex/PainterFactory.h>
#include <Plorvex/ParameterDispatcher.h>
#include <Plorvex/PlorvexInit.h>
#include <Plorvex/RasterOutputException.h>

#include <Kindovar/Kindovar.h>

#include <TestSupport/ChildProcess.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <stdexcept>
#include <vector>

using namespace RasterOutput;

namespace {

struct TestPainter : Painter {
    std::vector<const unsigned char*> lineStarts;
    int initialised = 0;
    int finalised = 0;
    int parameters = 0;
    void ProcessScanLine8Bit(const ScanLineRef& line) override { lineStarts.push_back(line[0].begin()); }
    void InitializePainter() override { ++initialised; }
    void FinalizePainter() override { ++finalised; }
};

struct TestParameters : ClientParameterExtractor {};
struct OtherParameters : ClientParameterExtractor {};

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Ostrane::Exception& e) {
        return e.GetDescription();
    } catch (const std::exception& e) {
        return std::string("std: ") + e.what();
    }
    return "no exception";
}

TEST(Processor, UnsupportedBitDepthsLeaveTheCountersAlone)
{
    TestPainter painter;
    std::vector<unsigned char> bytes(40);
    const ScanLineRef line(1, 1, 4, {DataRef(bytes.data(), bytes.data() + 40)}, 0, 0, 10, 0);
    RawChunkRef chunk(1, 1, 4, 10, 2);
    EXPECT_EQ(messageOf([&] { painter.ProcessScanLine(line); }), "Unsupported bit depth in Processor::ProcessScanLine");
    EXPECT_EQ(messageOf([&] { painter.ProcessRasterBand(chunk); }),
              "Unsupported bit depth in Processor::ProcessRasterBand");
    EXPECT_EQ(messageOf([&] { painter.ProcessTile(chunk); }), "Unsupported bit depth in Processor::ProcessTile");
    EXPECT_EQ(painter.YPosition(), 0);
    EXPECT_EQ(painter.RowCount(), 0);
    EXPECT_EQ(painter.TileIndex(), 0);
}

TEST(Processor, DefaultHandlersRefuseWhatThePainterDoesNotOverride)
{
    TestPainter painter;
    std::vector<unsigned char> bytes(4);
    const ScanLineRef oneBit(1, 1, 1, {DataRef(bytes.data(), bytes.data() + 4)}, 0, 0, 32, 0);
    RawChunkRef tile8(1, 1, 8, 2, 2), tile1(1, 1, 1, 8, 1);
    const std::string one = "1 bit data is not supported by this painter process";
    const std::string eight = "8 bit data is not supported by this painter process";
    EXPECT_EQ(messageOf([&] { painter.ProcessScanLine(oneBit); }), one);
    EXPECT_EQ(messageOf([&] { painter.ProcessTile(tile1); }), one);
    EXPECT_EQ(messageOf([&] { painter.ProcessTile(tile8); }), eight);
    struct Bare : Painter {
        void InitializePainter() override {}
        void FinalizePainter() override {}
    } bare;
    const ScanLineRef eightBit(1, 1, 8, {DataRef(bytes.data(), bytes.data() + 4)}, 0, 0, 4, 0);
    EXPECT_EQ(messageOf([&] { bare.ProcessScanLine(eightBit); }), eight);
}

TEST(Processor, BandsAreSplitIntoLines)
{
    TestPainter painter;
    std::vector<unsigned char> bytes(3 * 7);
    RawChunkRef band(1, 1, 8, 7, 3);
    band.ResetPlanes();
    band.SetPlane(0, DataRef(bytes.data(), bytes.data() + bytes.size()));
    painter.ProcessRasterBand(band);
    ASSERT_EQ(painter.lineStarts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(painter.lineStarts[i], bytes.data() + 7 * i);
    EXPECT_EQ(painter.YPosition(), 3);
    EXPECT_EQ(painter.RowCount(), 3);
}

TEST(Processor, TilesWrapAtTheFormatWidth)
{
    struct Tiler : TestPainter {
        void ProcessTile8Bit(const RawChunkRef&) override {}
    } painter;
    RasterFormat format;
    format.width = 250;
    painter.SetFormat(format);
    const RawChunkRef tile(1, 1, 8, 100, 16);
    struct Expect {
        int x, y, index, rows;
    };
    const Expect after[] = {{100, 0, 1, 0}, {200, 0, 2, 0}, {0, 16, 0, 1}, {100, 16, 1, 1}};
    for (const Expect& e : after) {
        painter.ProcessTile(tile);
        EXPECT_EQ(painter.XPosition(), e.x);
        EXPECT_EQ(painter.YPosition(), e.y);
        EXPECT_EQ(painter.TileIndex(), e.index);
        EXPECT_EQ(painter.RowCount(), e.rows);
    }
}

Painter* makeTestPainter() { return new TestPainter; }
Painter* failingCreator() { throw std::runtime_error("no"); }

TEST(PainterFactory, RegistrationAndCreation)
{
    EXPECT_EQ(messageOf([] { CreatePainter("NeverRegistered"); }), "Could not make painter NeverRegistered");
    RegisterPainter("CIP3Painter", makeTestPainter);
    EXPECT_EQ(messageOf([] { RegisterPainter("CIP3Painter", makeTestPainter); }),
              "CIP3Painter painter identifier already registered");
    const boost::shared_ptr<Painter> painter = CreatePainter("CIP3Painter");
    EXPECT_NE(dynamic_cast<TestPainter*>(painter.get()), nullptr);
    UnregisterPainter("CIP3Painter");
    EXPECT_EQ(messageOf([] { UnregisterPainter("CIP3Painter"); }), "CIP3Painter painter failed to unregister");
    RegisterPainter("Failing", failingCreator);
    EXPECT_EQ(messageOf([] { CreatePainter("Failing"); }), "Could not make painter Failing");
    UnregisterPainter("Failing");

    EXPECT_EQ(messageOf([] { CreatePlugin("P"); }), "Could not make plugin P");
    RegisterPlugin("P", [] { return new Plugin; });
    EXPECT_EQ(messageOf([] { RegisterPlugin("P", [] { return new Plugin; }); }), "P plugin identifier already registered");
    EXPECT_NE(CreatePlugin("P").get(), nullptr);
    UnregisterPlugin("P");
    EXPECT_EQ(messageOf([] { UnregisterPlugin("P"); }), "P plugin failed to unregister");
}

TEST(PainterFactory, AProcessMayExitWithPaintersRegistered)
{
    TestSupport::ChildProcess child = TestSupport::ChildProcess::fork([](int) -> int {
        RegisterPainter("Left", makeTestPainter);
        RegisterPlugin("LeftPlugin", [] { return new Plugin; });
        std::exit(0); // runs the exit handlers, unlike returning from the child body
    });
    const TestSupport::ChildExit exit = child.wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
}

TEST(ParameterDispatcher, InitializeMovesParametersThenBegins)
{
    TestPainter painter;
    TestParameters parameters;
    OtherParameters other;
    RasterFormat format;
    format.width = 12;
    EXPECT_EQ(messageOf([&] { painter.Initialize(format, parameters); }), "std: Function not found");
    EXPECT_EQ(painter.initialised, 0);

    GetParameterDispatcher().Add<TestPainter, TestParameters>(
        [](Processor& p, ClientParameterExtractor&) { dynamic_cast<TestPainter&>(p).parameters += 1; });
    // Adding the pair again replaces its function.
    GetParameterDispatcher().Add<TestPainter, TestParameters>(
        [](Processor& p, ClientParameterExtractor&) { dynamic_cast<TestPainter&>(p).parameters += 10; });
    painter.Initialize(format, parameters);
    EXPECT_EQ(painter.parameters, 10);
    EXPECT_EQ(painter.initialised, 1);
    EXPECT_EQ(painter.GetFormat().width, 12);
    EXPECT_EQ(messageOf([&] { painter.Initialize(format, other); }), "std: Function not found");
    painter.Finish();
    EXPECT_EQ(painter.finalised, 1);
    EXPECT_TRUE((GetParameterDispatcher().Remove<TestPainter, TestParameters>()));
}

TEST(RasterOutputException, Texts)
{
    const Exception e("message");
    EXPECT_STREQ(e.GetDescription(), "message");
    EXPECT_STREQ(e.GetSourceModule(), "Raster Ouptput framework");
    EXPECT_EQ(e.GetDescriptionString(), "message");
}

TEST(PlorvexInit, CallsTheBaseLibraryUntilItSucceeded)
{
    KindovarSetInitializationFails(1);
    const int before = KindovarInitializationCalls();
    EXPECT_FALSE(__XJ_INITIALIZATION_FUNCTION_Plorvex__());
    EXPECT_FALSE(__XJ_INITIALIZATION_FUNCTION_Plorvex__());
    KindovarSetInitializationFails(0);
    EXPECT_TRUE(__XJ_INITIALIZATION_FUNCTION_Plorvex__());
    EXPECT_TRUE(__XJ_INITIALIZATION_FUNCTION_Plorvex__());
    EXPECT_EQ(KindovarInitializationCalls() - before, 3);
}

} // namespace
