// Named blocks of doubles recorded from an earlier build and compared with today's values: a
// block of values is compared within a tolerance, a block of exact words (hashes, counts, bit
// patterns) word for word. The file is little-endian: "HVRB", then per block the kind (u8),
// the name length (u32), the name, the count (u32) and count 64-bit words.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace RecordedBlocks {

struct Block {
    enum Kind : std::uint8_t { Values = 0, Exact = 1 };
    Kind kind = Values;
    std::string name;
    std::vector<std::uint64_t> words;

    double value(std::size_t i) const
    {
        double v;
        std::memcpy(&v, &words[i], sizeof v);
        return v;
    }
};

inline std::uint64_t Bits(double v)
{
    std::uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    return w;
}

// FNV-1a over bytes, for data that must stay bit for bit (written files, segment chains).
class Hash {
public:
    void Add(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            state ^= p[i];
            state *= 0x100000001B3ull;
        }
    }
    void Add(double v)
    {
        const std::uint64_t w = Bits(v);
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(w >> (8 * i));
        Add(bytes, 8);
    }
    std::uint64_t Value() const { return state; }

private:
    std::uint64_t state = 0xCBF29CE484222325ull;
};

class Recorder {
public:
    void Values(const std::string& name, const std::vector<double>& values)
    {
        Block block{Block::Values, name, {}};
        for (double v : values)
            block.words.push_back(Bits(v));
        blocks.push_back(std::move(block));
    }
    void Exact(const std::string& name, const std::vector<std::uint64_t>& words)
    {
        blocks.push_back(Block{Block::Exact, name, words});
    }
    const std::vector<Block>& Blocks() const { return blocks; }

private:
    std::vector<Block> blocks;
};

inline void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

inline std::string Encode(const std::vector<Block>& blocks)
{
    std::string out = "HVRB";
    for (const Block& b : blocks) {
        out.push_back(static_cast<char>(b.kind));
        PutU32(out, static_cast<std::uint32_t>(b.name.size()));
        out += b.name;
        PutU32(out, static_cast<std::uint32_t>(b.words.size()));
        for (std::uint64_t w : b.words)
            for (int i = 0; i < 8; ++i)
                out.push_back(static_cast<char>(w >> (8 * i)));
    }
    return out;
}

// False on a file that does not parse to its end.
inline bool Decode(const std::string& in, std::vector<Block>& blocks)
{
    std::size_t at = 4;
    if (in.compare(0, 4, "HVRB") != 0)
        return false;
    auto u32 = [&](std::uint32_t& v) {
        if (in.size() - at < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
        at += 4;
        return true;
    };
    while (at < in.size()) {
        Block b;
        b.kind = static_cast<Block::Kind>(static_cast<unsigned char>(in[at++]));
        std::uint32_t length = 0, count = 0;
        if (!u32(length) || in.size() - at < length)
            return false;
        b.name = in.substr(at, length);
        at += length;
        if (!u32(count) || (in.size() - at) / 8 < count)
            return false;
        for (std::uint32_t k = 0; k < count; ++k, at += 8) {
            std::uint64_t w = 0;
            for (int i = 0; i < 8; ++i)
                w |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
            b.words.push_back(w);
        }
        blocks.push_back(std::move(b));
    }
    return true;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace RecordedBlocks
