// Byte-run scans against a plain loop, at every alignment and length around the word size.
#include <Mellorax/ByteRuns.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::size_t plainFirstNotEqual(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t to,
                               unsigned char value)
{
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != value)
            return i;
    return to;
}

TEST(ByteRuns, FindsTheFirstDifferentByteAtEveryAlignment)
{
    for (unsigned char value : {0x00, 0x80, 0xFF}) {
        for (std::size_t start = 0; start < 9; ++start) {
            for (std::size_t length = 0; length < 40; ++length) {
                for (std::size_t odd = start; odd <= start + length; ++odd) {
                    std::vector<unsigned char> bytes(start + length + 1, value);
                    if (odd < start + length)
                        bytes[odd] = static_cast<unsigned char>(value ^ 0x01);
                    bytes[start + length] = static_cast<unsigned char>(value ^ 0x10); // past the range
                    const unsigned char* b = bytes.data() + start;
                    const unsigned char* e = b + length;
                    const std::size_t expected = plainFirstNotEqual(bytes, start, start + length, value);
                    EXPECT_EQ(static_cast<std::size_t>(Mellorax::findFirstNotEqual(b, e, value) - bytes.data()),
                              expected);
                    if (value == 0) {
                        EXPECT_EQ(static_cast<std::size_t>(Mellorax::findFirstNotZero(b, e) - bytes.data()),
                                  expected);
                    }
                }
            }
        }
    }
}

TEST(ByteRuns, EmptyRangeGivesItsEnd)
{
    const unsigned char byte = 7;
    EXPECT_EQ(Mellorax::findFirstNotEqual(&byte, &byte, 7), &byte);
    EXPECT_EQ(Mellorax::findFirstNotZero(&byte, &byte), &byte);
}

} // namespace
