// Chunk references, line sizes, uniformity, comparisons, the dump and broadcast links.
#include <Plorvex/Broadcaster.h>
#include <Plorvex/Listener.h>
#include <Plorvex/RasterOutputException.h>
#include <Plorvex/ScanLineRef.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace RasterOutput;

namespace {

TEST(ChunkRef, LineSizes)
{
    struct Case {
        int width;
        unsigned components, planar, bits, alignment, expected;
    };
    const Case cases[] = {
        {10, 4, 0, 8, 1, 40}, {10, 4, 1, 8, 1, 10}, {10, 1, 1, 1, 1, 2},  {10, 3, 0, 8, 4, 32},
        {8, 1, 1, 1, 1, 1},   {9, 1, 1, 1, 1, 2},   {10, 3, 0, 8, 0, 30}, {0, 1, 1, 8, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignedBytesPerLine(c.width, c.components, c.planar, c.bits, c.alignment), c.expected)
            << c.width << " " << c.components << " " << c.planar << " " << c.bits << " " << c.alignment;
        if (c.alignment == 1) {
            EXPECT_EQ(BytesPerLine(c.width, c.components, c.planar, c.bits), c.expected);
        }
    }
}

ScanLineRef lineOver(std::vector<unsigned char>& bytes, unsigned bits)
{
    const int width = bits == 1 ? static_cast<int>(bytes.size() * 8) : static_cast<int>(bytes.size());
    return ScanLineRef(1, 1, bits, {DataRef(bytes.data(), bytes.data() + bytes.size())}, 0, 0, width, 0);
}

TEST(ChunkRef, Uniformity)
{
    struct Case {
        std::vector<unsigned char> bytes;
        unsigned bits;
        bool uniform;
    };
    const std::vector<Case> cases = {
        {{0xFF, 0xFF, 0xFF}, 1, true},      {{0x0F, 0x0F, 0x0F}, 1, false}, {{0x0F}, 1, false},
        {{0x80, 0x80, 0x80, 0x80}, 8, true}, {{0x00, 0x00, 0x00}, 1, true},  {{0x00, 0x00, 0x01}, 8, false},
        {{0x80, 0x80, 0x81}, 8, false},     {{}, 8, true},
    };
    for (Case c : cases) {
        ScanLineRef line = lineOver(c.bytes, c.bits);
        line.TestUniformity();
        EXPECT_TRUE(line.IsUniformityKnown());
        EXPECT_EQ(line.IsUniform(), c.uniform) << c.bytes.size() << " bytes at " << c.bits << " bits";
    }
    const unsigned char constant[] = {3, 3, 3};
    EXPECT_TRUE(IsConstantRange(constant, constant + 3));
    EXPECT_FALSE(IsConstantRange(constant, constant));
}

TEST(ChunkRef, LinePlanesStartAtStrideTimesRowPlusOffset)
{
    std::vector<unsigned char> a(100), b(100);
    ScanLineRef line(2, 1, 8, {DataRef(a.data(), a.data() + 100), DataRef(b.data(), b.data() + 100)}, 20, 3, 10, 2);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0].begin(), a.data() + 43);
    EXPECT_EQ(line[1].begin(), b.data() + 43);
    EXPECT_EQ(line[1].size(), 10u);
    EXPECT_EQ(line.GetHeight(), 1);
    line.Reset(0, 5);
    EXPECT_EQ(line.size(), 0u);
    EXPECT_TRUE(line.IsUniform());
    line.Reset(20, 5);
    EXPECT_EQ(line.size(), 2u);
    EXPECT_TRUE(line[0].empty());
}

TEST(ChunkRef, IdentityAndContent)
{
    std::vector<unsigned char> a = {1, 2, 3}, b = {1, 2, 3}, c = {1, 2, 4};
    const ScanLineRef overA = lineOver(a, 8), againA = lineOver(a, 8), overB = lineOver(b, 8), overC = lineOver(c, 8);
    EXPECT_TRUE(overA.IsIdentical(againA));
    EXPECT_TRUE(overA.HasSameContent(againA));
    EXPECT_FALSE(overA.IsIdentical(overB));
    EXPECT_TRUE(overA.HasSameContent(overB));
    EXPECT_FALSE(overA.HasSameContent(overC));
}

TEST(ChunkRef, Dump)
{
    std::vector<unsigned char> bytes(30);
    RawChunkRef chunk(3, 0, 8, 5, 2);
    chunk.ResetPlanes();
    chunk.SetPlane(0, DataRef(bytes.data(), bytes.data() + bytes.size()));
    std::ostringstream out;
    out << chunk;
    EXPECT_EQ(out.str(), "RawChunkRef\n"
                         "RawChunkRef.GetWidth(): 5\n"
                         "RawChunkRef.GetHeight(): 2\n"
                         "RawChunkRef.NumberOfPlanes(): 1\n"
                         "RawChunkRef.BitsPerComponent(): 8\n"
                         "RawChunkRef.ComponentsPerSample(): 3\n"
                         "RawChunkRef.IsInterleaved(): 1\n"
                         "RawChunkRef.size(): 1\n"
                         "RawChunkRef[0].size(): 30\n");
}

struct Recorder : Listener {
    std::vector<std::uintptr_t> calls;
    Broadcaster* removeFrom = nullptr;
    std::string error;
    void OnBroadcast(std::uintptr_t a, std::uintptr_t b) override
    {
        calls.push_back(a + b);
        if (removeFrom) {
            try {
                removeFrom->RemoveListener(this);
            } catch (const Exception& e) {
                error = e.GetDescription();
            }
        }
    }
};

TEST(Broadcasting, LinksAreKeptOnBothSides)
{
    Broadcaster broadcaster;
    Recorder one, two;
    broadcaster.AddListener(&one);
    broadcaster.AddListener(&one);
    broadcaster.AddListener(&two);
    EXPECT_EQ(broadcaster.Listeners().size(), 2u);
    EXPECT_EQ(one.Broadcasters().size(), 1u);
    broadcaster.Broadcast(1, 2);
    EXPECT_EQ(one.calls, std::vector<std::uintptr_t>{3});
    EXPECT_EQ(two.calls, std::vector<std::uintptr_t>{3});

    Recorder absent;
    broadcaster.RemoveListener(&absent);
    EXPECT_EQ(broadcaster.Listeners().size(), 2u);
    broadcaster.RemoveListener(&one);
    EXPECT_FALSE(broadcaster.HasListener(&one));
    EXPECT_TRUE(one.Broadcasters().empty());
    two.StopListening();
    EXPECT_TRUE(broadcaster.Listeners().empty());
    {
        Recorder scoped;
        broadcaster.AddListener(&scoped);
    }
    EXPECT_TRUE(broadcaster.Listeners().empty());
}

TEST(Broadcasting, RemovingMidBroadcastIsRefused)
{
    Broadcaster broadcaster;
    Recorder listener;
    listener.removeFrom = &broadcaster;
    broadcaster.AddListener(&listener);
    broadcaster.Broadcast(0, 0);
    EXPECT_EQ(listener.error, "Removing listeners mid-broadcast is not supported");
    EXPECT_EQ(broadcaster.BroadcastDepth(), 0);
    EXPECT_TRUE(broadcaster.HasListener(&listener));
}

TEST(Broadcasting, DepthRecoversWhenAListenerThrows)
{
    struct Thrower : Listener {
        void OnBroadcast(std::uintptr_t, std::uintptr_t) override { throw std::runtime_error("x"); }
    } thrower;
    Recorder after;
    Broadcaster broadcaster;
    broadcaster.AddListener(&thrower);
    broadcaster.AddListener(&after);
    EXPECT_THROW(broadcaster.Broadcast(0, 0), std::runtime_error);
    EXPECT_EQ(broadcaster.BroadcastDepth(), 0);
    EXPECT_TRUE(after.calls.empty());
}

} // namespace
