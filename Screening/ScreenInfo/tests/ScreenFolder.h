// A screen data folder for one test: dot files and screen resource files written from text.
#pragma once

#include <Nestovar/Nestovar.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <memory>
#include <string>

struct HandleCloser {
    void operator()(scrinfo_handle* handle) const { scrinfo_close(handle); }
};
using Handle = std::unique_ptr<scrinfo_handle, HandleCloser>;

class ScreenFolder {
public:
    void write(const std::string& name, const std::string& text) const
    {
        TestSupport::writeFile(m_dir / name, text);
    }
    std::string path() const { return m_dir.path().string(); }
    Handle open() const { return Handle(scrinfo_open(path().c_str())); }

private:
    TestSupport::TempDir m_dir;
};

// A dot file of the round dot "C" with one optics type and two resolutions, and its resource file.
inline void writeRoundDot(const ScreenFolder& folder)
{
    folder.write("scrinfo_C.dat",
                 "[dotname]\nname = Circular\nmnem = C\n"
                 "[opticstypes]\ntypes = Standard Fine\n"
                 "[AngleSystems]\nsystems = Offset,Flexo\n"
                 "[ppi.Standard]\n2540 = C_2540.re2\n4000 = C_4000.re2\n4800 = C_missing.re2\n");
    folder.write("C_2540.re2",
                 "[Angles]\nmodulo = 360\nang = 0,15,45,75,330\n"
                 "[lin_0]\ncount = 3\nr1 = 120,3,4,1,2\nr2 = 150,2,5,1,1\nr3 = 133,1,7,0,1\n"
                 "[lin_15]\ncount = 0\n"
                 "[lin_330]\ncount = 2\nr1 = 100,4,4,1,1\nlonely = 90\nr2 = 175,5,5,1,1\n");
    folder.write("C_4000.re2", "[lin_0]\ncount = 0\n");
}
