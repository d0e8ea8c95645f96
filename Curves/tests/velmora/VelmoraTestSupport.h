// Shared fixtures of the Velmora tests: a curve root with test DGC files, log capture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <Sarnith/Context.h>

namespace Sarnith {
class Sarnith_TResourceMgr;
}

namespace VelmoraTest {

// Registers a small DGC kind for the tests: a ".dgc" file of the four signature bytes and the
// text "gain=N" answers x - N * x * (100 - x) / 10000, so every test file gives other values.
void RegisterTestDgcKind();
// The bytes of such a file.
std::string TestDgcBytes(int gain);

// A fresh curve root (with refdgc/) under the temporary folder, removed on destruction, and a
// library handle on it.
class CurveRoot {
public:
    CurveRoot();
    ~CurveRoot();
    CurveRoot(const CurveRoot&) = delete;
    CurveRoot& operator=(const CurveRoot&) = delete;

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    void WriteDgc(const std::string& name, int gain) const { Write(name, TestDgcBytes(gain)); }
    const std::filesystem::path& Path() const { return path; }
    Sarnith::Sarnith_TResourceMgr* Lib() const { return lib; }

private:
    std::filesystem::path path;
    Sarnith::Sarnith_TResourceMgr* lib = nullptr;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    const std::vector<std::string>& Lines() const;
    void Clear();
};

Sarnith::Sarnith_TContext Context(const std::string& ink, const std::string& book, const std::string& dot,
                                  double lpi, double angle, int type);

// The path key of an ink node: "<I", book and name separated by vertical tabs, ">".
inline std::string Ink(const std::string& book, const std::string& name)
{
    return "<I\v" + book + "\v" + name + ">";
}

// Runs "xmllint --valid --noout --nonet" on the file; true when it passes.
bool PassesXmllint(const std::filesystem::path& file);

} // namespace VelmoraTest
