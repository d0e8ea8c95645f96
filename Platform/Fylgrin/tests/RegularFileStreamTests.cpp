// The reading stream against std::ifstream(path, binary) on the same file: random sequences of
// reads, ungets, putbacks and seeks give the same bytes, counts, states and positions; what it
// refuses (putting back a byte that was not read there) moves nothing.
#include <Fylgrin/RegularFileStream.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFileSize = 50000; // several buffers of either stream

std::string randomBytes(std::mt19937& random, int size)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uniform_int_distribution<int> byte(0, 255);
    for (char& c : bytes)
        c = static_cast<char>(byte(random));
    return bytes;
}

// Both streams, and a step log that names the sequence when they part. Input counts are
// compared after the calls made on both.
struct Pair {
    std::ifstream reference;
    Fylgrin::RegularFileStream ours;
    std::string log;

    explicit Pair(const std::string& path) : reference(path, std::ios::binary), ours(path) {}

    void expectSame()
    {
        ASSERT_EQ(ours.rdstate(), reference.rdstate()) << log;
    }
    long long position() { return static_cast<long long>(reference.tellg()); }
};

void runSequence(const std::string& path, const std::string& bytes, std::mt19937& random)
{
    Pair s(path);
    ASSERT_TRUE(s.ours.is_open());
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int step = 0; step < 60; ++step) {
        const int op = pick(0, 10);
        s.log += std::to_string(op) + ' ';
        switch (op) {
        case 0:
            ASSERT_EQ(s.ours.get(), s.reference.get()) << s.log;
            break;
        case 1:
            ASSERT_EQ(s.ours.peek(), s.reference.peek()) << s.log;
            break;
        case 2: { // small and large reads, past the end too
            const int count = pick(0, 3) == 0 ? pick(16000, 40000) : pick(1, 300);
            s.log += std::to_string(count) + ' ';
            std::string a(static_cast<std::size_t>(count), '\0'), b = a;
            s.ours.read(a.data(), count);
            s.reference.read(b.data(), count);
            ASSERT_EQ(s.ours.gcount(), s.reference.gcount()) << s.log;
            ASSERT_EQ(a.substr(0, static_cast<std::size_t>(s.ours.gcount())),
                      b.substr(0, static_cast<std::size_t>(s.reference.gcount())))
                << s.log;
            break;
        }
        case 3:
            s.ours.unget();
            s.reference.unget();
            break;
        case 4: { // the byte that was read there
            if (!s.reference.good())
                break;
            const long long at = s.position();
            if (at <= 0)
                break;
            const char c = bytes[static_cast<std::size_t>(at - 1)];
            s.ours.putback(c);
            s.reference.putback(c);
            break;
        }
        case 5: { // another byte: refused, nothing moved
            if (!s.ours.good())
                break;
            const long long at = static_cast<long long>(s.ours.tellg());
            if (at <= 0)
                break;
            const std::ios_base::iostate kept = s.ours.rdstate();
            s.ours.putback(static_cast<char>(bytes[static_cast<std::size_t>(at - 1)] ^ 0x5A));
            ASSERT_TRUE(s.ours.bad()) << s.log;
            s.ours.clear(kept);
            ASSERT_EQ(static_cast<long long>(s.ours.tellg()), at) << s.log;
            break;

        }
        case 6: { // seeks inside the file, and ones that fail before its start
            // tellg on a stream at its end would fail it: from there only from the start.
            const int way = s.reference.good() ? pick(0, 2) : 0;
            const std::ios_base::seekdir dir = way == 0 ? std::ios::beg : way == 1 ? std::ios::cur : std::ios::end;
            const long long at = way == 1 ? s.position() : 0;
            const long long base = way == 0 ? 0 : way == 1 ? at : kFileSize;
            const long long offset = pick(0, 4) == 0 ? -base - pick(1, 200) : pick(0, kFileSize) - base;
            s.log += "seek " + std::to_string(offset) + '/' + std::to_string(way) + ' ';
            s.ours.seekg(offset, dir);
            s.reference.seekg(offset, dir);
            break;
        }
        case 7: {
            const long long a = static_cast<long long>(s.ours.tellg());
            ASSERT_EQ(a, static_cast<long long>(s.reference.tellg())) << s.log;
            break;
        }
        case 8: { // what is there now comes, as much of it as the buffers hold
            const bool good = s.reference.good();
            const long long at = good ? s.position() : 0;
            char a[5000];
            const std::streamsize got = s.ours.readsome(a, pick(1, 5000));
            if (!good) {
                char b[1];
                s.reference.readsome(b, 1);
                break;
            }
            ASSERT_EQ(got > 0, at < kFileSize) << s.log;
            ASSERT_EQ(std::string(a, static_cast<std::size_t>(got)),
                      bytes.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(got)))
                << s.log;
            std::string b(static_cast<std::size_t>(got), '\0');
            s.reference.read(b.data(), got);
            break;
        }
        case 9: {
            const int count = pick(1, 20000);
            s.ours.ignore(count);
            s.reference.ignore(count);
            ASSERT_EQ(s.ours.gcount(), s.reference.gcount()) << s.log;
            break;
        }
        default: // a stream in fail state stays so until cleared
            s.expectSame();
            s.ours.clear();
            s.reference.clear();
            break;
        }
        s.expectSame();
        // Where both are and the byte they give next, checked against the file itself too.
        if (s.reference.good()) {
            const long long at = s.position();
            ASSERT_EQ(static_cast<long long>(s.ours.tellg()), at) << s.log;
            const int next = s.reference.peek();
            ASSERT_EQ(s.ours.peek(), next) << s.log;
            if (at < kFileSize) {
                ASSERT_EQ(next, static_cast<unsigned char>(bytes[static_cast<std::size_t>(at)])) << s.log;
            }
            s.expectSame();
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A file of random bytes in a folder of its own.
struct RandomFile {
    explicit RandomFile(unsigned seed)
    {
        std::mt19937 random(seed);
        bytes = randomBytes(random, kFileSize);
        TestSupport::writeFile(path, bytes);
    }
    TestSupport::TempDir dir;
    std::string path = dir.str() + "data.bin";
    std::string bytes;
};

TEST(FylgrinRegularFileStream, BehavesAsAnIfstreamOnRandomSequences)
{
    const RandomFile file(20261228);
    std::mt19937 random(1228);
    for (int sequence = 0; sequence < 300; ++sequence) {
        SCOPED_TRACE("sequence " + std::to_string(sequence));
        runSequence(file.path, file.bytes, random);
        if (HasFatalFailure())
            return;
    }
}

// The cases that parted the two streams, one by one.
TEST(FylgrinRegularFileStream, UngetsFailedSeeksAndReadsomeAsAnIfstream)
{
    const RandomFile file(7);
    const std::string& path = file.path;
    const std::string& bytes = file.bytes;
    const auto at = [&](long long offset) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)]); };

    Fylgrin::RegularFileStream in(path);
    EXPECT_EQ(in.rdbuf()->in_avail(), kFileSize);
    char some[100];
    EXPECT_EQ(in.readsome(some, 100), 100); // at once after the open
    EXPECT_EQ(std::string(some, 100), bytes.substr(0, 100));

    std::string large(20000, '\0');
    ASSERT_TRUE(in.read(large.data(), 20000)); // past the first buffer
    EXPECT_TRUE(in.unget());
    EXPECT_EQ(in.get(), at(20099));
    EXPECT_EQ(in.get(), at(20100));

    in.seekg(16384);
    EXPECT_EQ(in.get(), at(16384));
    EXPECT_TRUE(in.unget());
    EXPECT_TRUE(in.unget()); // before the buffer that was filled last
    EXPECT_EQ(in.get(), at(16383));
    EXPECT_TRUE(in.putback(static_cast<char>(at(16383))));
    EXPECT_EQ(static_cast<long long>(in.tellg()), 16383);

    in.seekg(50);
    in.seekg(-100, std::ios::cur); // fails and keeps the position
    EXPECT_TRUE(in.fail());
    in.clear();
    EXPECT_EQ(static_cast<long long>(in.tellg()), 50);
    EXPECT_EQ(in.get(), at(50));

    in.seekg(0);
    EXPECT_FALSE(in.unget()); // nothing before the start
    EXPECT_TRUE(in.bad());
}

} // namespace
