// The TIFF writer over stdio callbacks, read back through libtiff; its errors reach the caller.
#include <Raspavel/Raspavel.h>

#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Files {
    std::FILE* fp = nullptr;
    int errors = 0;
    std::string lastError;
};

long Create(void* user, const char* path)
{
    auto* f = static_cast<Files*>(user);
    f->fp = std::fopen(path, "w+b");
    return f->fp != nullptr ? 1 : -1;
}
long Seek(void* user, long, long offset, int origin)
{
    auto* f = static_cast<Files*>(user);
    return std::fseek(f->fp, offset, origin) == 0 ? std::ftell(f->fp) : -1;
}
long Write(void* user, long, const void* data, long length)
{
    auto* f = static_cast<Files*>(user);
    return static_cast<long>(std::fwrite(data, 1, static_cast<std::size_t>(length), f->fp));
}
int Close(void* user, long)
{
    auto* f = static_cast<Files*>(user);
    const int r = std::fclose(f->fp);
    f->fp = nullptr;
    return r;
}
void Error(void* user, const char*, const char*, int, const char* text)
{
    auto* f = static_cast<Files*>(user);
    ++f->errors;
    f->lastError = text;
}

TIFFWR_Settings Settings(Files& files, const std::string& path, int byteOrder)
{
    TIFFWR_Settings s{};
    s.byteOrder = byteOrder;
    std::snprintf(s.fileName, sizeof s.fileName, "%s", path.c_str());
    s.create = s.open = Create;
    s.seek = Seek;
    s.write = Write;
    s.close = Close;
    s.error = Error;
    s.user = &files;
    return s;
}

TIFFWR_ImageDesc Image(int width, int height)
{
    static const char* const names[] = {"K"};
    TIFFWR_ImageDesc d{};
    d.widthPixels = width;
    d.heightPixels = height;
    d.widthUnits = width * 25.4 / 2540.0;
    d.heightUnits = height * 25.4 / 2540.0;
    d.unit = TIFFWR_UNIT_MM;
    d.channels = 1;
    d.channelNames = names;
    return d;
}

} // namespace

TEST(RaspavelTiff, RunEndsAndBytesReadBack)
{
    TestSupport::TempDir dir;
    for (int order : {TIFFWR_LITTLE_ENDIAN, TIFFWR_BIG_ENDIAN})
        for (int compression : {1, 2, 4, 5, 32773}) {
            SCOPED_TRACE(testing::Message() << order << " " << compression);
            const std::string path = (dir / "t.tif").string();
            Files files;
            TIFFWR_Settings s = Settings(files, path, order);
            TIFFWR_Writer* w = TIFFWR_init(&s);
            ASSERT_NE(w, nullptr);
            TIFFWR_FileDesc fd{};
            fd.compression = compression;
            ASSERT_EQ(TIFFWR_xmp_packet(w, "<x/>", 4), 0);
            const TIFFWR_ImageDesc image = Image(20, 3);
            ASSERT_EQ(TIFFWR_parameters(w, &image, &fd), 0);
            const int runs[] = {0, 1, 5, 19};
            ASSERT_EQ(TIFFWR_lw_line(w, runs, 4), 0);
            const int none[] = {0};
            ASSERT_EQ(TIFFWR_lw_line(w, none, 0), 0);
            const unsigned char bytes[] = {0x81, 0x00, 0xF0};
            ASSERT_EQ(TIFFWR_lw_line2(w, bytes), 0);
            ASSERT_EQ(TIFFWR_end(w), 0);
            EXPECT_EQ(files.errors, 0) << files.lastError;

            TIFF* t = TIFFOpen(path.c_str(), "r");
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(TIFFIsBigEndian(t) != 0, order == TIFFWR_BIG_ENDIAN);
            std::uint16_t photometric = 0, comp = 0, unit = 0;
            float xres = 0;
            TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
            TIFFGetField(t, TIFFTAG_COMPRESSION, &comp);
            TIFFGetField(t, TIFFTAG_RESOLUTIONUNIT, &unit);
            TIFFGetField(t, TIFFTAG_XRESOLUTION, &xres);
            EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
            EXPECT_EQ(comp, compression);
            EXPECT_EQ(unit, RESUNIT_CENTIMETER);
            EXPECT_FLOAT_EQ(xres, 1000.0f);
            std::uint32_t xmpLength = 0;
            void* xmp = nullptr;
            ASSERT_EQ(TIFFGetField(t, TIFFTAG_XMLPACKET, &xmpLength, &xmp), 1);
            EXPECT_EQ(std::string(static_cast<const char*>(xmp), xmpLength), "<x/>");
            unsigned char line[3];
            const unsigned char expected[3][3] = {{0x87, 0xFF, 0xE0}, {0, 0, 0}, {0x81, 0x00, 0xF0}};
            for (int r = 0; r < 3; ++r) {
                ASSERT_EQ(TIFFReadScanline(t, line, static_cast<std::uint32_t>(r), 0), 1);
                // Only the 20 pixels of the row count.
                line[2] &= 0xF0;
                EXPECT_EQ(std::memcmp(line, expected[r], 3), 0) << "row " << r;
            }
            TIFFClose(t);
        }
}

TEST(RaspavelTiff, FaultsReachTheCaller)
{
    TestSupport::TempDir dir;
    Files files;
    TIFFWR_Settings s = Settings(files, (dir / "f.tif").string(), TIFFWR_LITTLE_ENDIAN);
    TIFFWR_Writer* w = TIFFWR_init(&s);
    ASSERT_NE(w, nullptr);
    TIFFWR_FileDesc fd{};
    fd.compression = 7; // JPEG is not a 1-bit compression here
    const TIFFWR_ImageDesc image = Image(8, 1);
    EXPECT_NE(TIFFWR_parameters(w, &image, &fd), 0);
    fd.compression = 4;
    ASSERT_EQ(TIFFWR_parameters(w, &image, &fd), 0);
    const int backwards[] = {5, 2};
    EXPECT_NE(TIFFWR_lw_line(w, backwards, 2), 0);
    EXPECT_NE(TIFFWR_end(w), 0); // the row is missing
    EXPECT_GE(files.errors, 2);

    Files none;
    TIFFWR_Settings bad = Settings(none, (dir / "no/such/x.tif").string(), TIFFWR_LITTLE_ENDIAN);
    EXPECT_EQ(TIFFWR_init(&bad), nullptr);
    EXPECT_EQ(none.errors, 1);
}
