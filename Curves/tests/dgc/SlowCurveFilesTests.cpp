// Curve files found by the fuzzers whose highlight bump never settles, so that every table entry
// recalculates the curve anew, two files four bytes beside one of them whose extended points
// pile up at one input until the list is full, a copy of the binary one with four bytes changed
// (187 pairs instead of 5), that copy grown to 4 KiB with a table of 851 entries (one
// recalculation per entry), and a file whose bump has no width, its slope search running all its
// passes for every entry, each starting from the slope the one before left: they still read,
// fail their recalculation as before and write the bytes an earlier build wrote (their hashes
// recorded), in a few milliseconds (the benchmark SarnithDgcBench measures it).
#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <Sarnith/Curve.h>
#include <Sarnith/CurveFactory.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <SarnithWorkCount/WorkCount.h>
#include <TestSupport/Files.h>
#include <TestSupport/RecordedBlocks.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

std::string SourceFile(const std::string& name)
{
    std::ifstream file(TestSupport::sourceDir() / "Curves" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// FNV-1a, 64 bits.
std::uint64_t HashOf(const char* bytes, int size)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct Written {
    int size = 0;
    std::uint64_t hash = 0;
};

Written Write(Sarnith::DGC_TDGC& curve)
{
    char* bytes = nullptr;
    Written written;
    written.size = Sarnith::WriteBinary(curve, &bytes);
    written.hash = bytes != nullptr && written.size > 0 ? HashOf(bytes, written.size) : 0;
    std::free(bytes);
    return written;
}

struct Library {
    Library() { lib = SarnithInitByRootDir("/", 0); }
    ~Library() { SarnithExit(lib); }
    Sarnith::Sarnith_TResourceMgr* lib = nullptr;
};

struct SlowFile {
    const char* file;
    bool throughFactory; // the factory's seed: its first byte picks the name "c.dgc"
    int size;
    std::uint64_t hash;
    std::uint64_t slope; // the bits of the record's left slope after the write
};

const SlowFile kSlowFiles[] = {
    {"fuzz/corpus/DgcBinary/dgc-binary-slow.bin", false, 1767, 0xeeab3b4eb01d56c8ull, 0xbf5c9c643b406c3dull},
    {"fuzz/corpus/Factory/curve-factory-slow.bin", true, 696, 0x25e35334e0a30c10ull, 0x3fb6a350159702e5ull},
    {"fuzz/corpus/Factory/curve-factory-bump-slope-search.bin", true, 696, 0xf72987ba8f6f19c3ull,
     0x40e3d2fffffe7fb3ull},
    {"bench/data/curve-factory-neighbour-1.bin", false, 696, 0xb3919fff4fc166afull, 0xbfff48cce4f2778eull},
    {"bench/data/curve-factory-neighbour-2.bin", false, 696, 0x286b7bfdbffb1894ull, 0xc07a321f852b0fd7ull},
    {"bench/data/dgc-binary-neighbour.bin", false, 3223, 0xfb501d1344d5e333ull, 0xbf5c9c643b406c3dull},
    {"bench/data/dgc-binary-full-table.bin", false, 5603, 0xb513b743ac06eb05ull, 0xbf5c9c643b406c3dull},
};

// The curve the file makes, read as the library reads it (and recalculated on the way).
std::unique_ptr<Sarnith::TCurve> ReadSlowFile(const SlowFile& c, Library& library)
{
    std::string bytes = SourceFile(c.file);
    if (bytes.empty())
        return nullptr;
    if (c.throughFactory) {
        bytes.erase(0, 1);
        return std::unique_ptr<Sarnith::TCurve>(
            Sarnith::CreateCurve(bytes.data(), bytes.size(), "c.dgc", 239, library.lib));
    }
    return std::unique_ptr<Sarnith::TCurve>(Sarnith::ReadDgcFromBytes(bytes.data(), bytes.size(), library.lib));
}

TEST(SarnithDgcSlowFiles, ReadFailTheirRecalculationAndWriteAsBefore)
{
    SarnithSetLogFunction(nullptr, nullptr);
    Library library;
    ASSERT_NE(library.lib, nullptr);
    for (const SlowFile& c : kSlowFiles) {
        const std::unique_ptr<Sarnith::TCurve> made = ReadSlowFile(c, library);
        auto* curve = dynamic_cast<Sarnith::DGC_TDGC*>(made.get());
        ASSERT_NE(curve, nullptr) << c.file;
        EXPECT_LT(curve->Recalculate(), 0) << c.file;
        const Written written = Write(*curve);
        EXPECT_EQ(written.size, c.size) << c.file;
        EXPECT_EQ(written.hash, c.hash) << c.file << std::hex << " hash 0x" << written.hash;
        EXPECT_EQ(RecordedBlocks::Bits(curve->LeftDerivativeValue), c.slope)
            << c.file << std::hex << " slope 0x" << RecordedBlocks::Bits(curve->LeftDerivativeValue);
    }
}

// The work of reading, recalculating and writing each file, counted by the library the tests
// run: the points its sorts compare and move, the pairs its densification tests and the inner
// points its highlight bump's slope search places in the point list, which a machine's load does
// not move. The most sort and densification work, 3.4 million steps, goes to the file of 851
// table entries; a sort of the whole list for every midpoint, as the list was sorted before,
// compares every point again and takes 129 million on each file whose extended points pile up
// at one input, sixteen times the bound. The bump places at most 4,220 inner points (the file of
// 851 entries); a bump of no width whose slope search placed and took out its two inner points
// in every pass, as it did before, places 8.12 million in the file found so.
TEST(SarnithDgcSlowFiles, SortsDensificationAndBumpWorkWithinTheirBounds)
{
    constexpr std::uint64_t kBound = 8000000;
    constexpr std::uint64_t kBumpBound = 100000;
    SarnithSetLogFunction(nullptr, nullptr);
    Library library;
    ASSERT_NE(library.lib, nullptr);
    for (const SlowFile& c : kSlowFiles) {
        SarnithWorkCount::Counts& counts = SarnithWorkCount::CountsOfThread();
        counts = SarnithWorkCount::Counts();
        const std::unique_ptr<Sarnith::TCurve> made = ReadSlowFile(c, library);
        auto* curve = dynamic_cast<Sarnith::DGC_TDGC*>(made.get());
        ASSERT_NE(curve, nullptr) << c.file;
        curve->Recalculate();
        Write(*curve);
        const std::uint64_t work = counts.sortSteps + counts.densifySteps;
        // Work is counted at all (the library is the tests' build).
        EXPECT_GT(counts.densifySteps, 0u) << c.file;
        EXPECT_LE(work, kBound) << c.file << ": " << counts.sortSteps << " sort steps, " << counts.densifySteps
                                << " densification steps";
        EXPECT_LE(counts.bumpPointSteps, kBumpBound) << c.file;
    }
}

} // namespace
