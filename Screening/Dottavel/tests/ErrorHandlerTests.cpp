// The screening error handler: exact texts of errors, warnings, context lines, information lines
// and log files.
#include <Dottavel/ErrorHandler.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(DottavelErrorHandler, FirstLineForms)
{
    CQN_ErrorHandler h("SSB");
    EXPECT_EQ(h.SetError("Ssb::Init", 0, "bad %s", "tile"), 1000);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: bad tile\n");
    EXPECT_TRUE(h.InError());
    CaptureStdout();
    EXPECT_EQ(h.SetWarning("Ssb::Init", 0, "odd %d", 3), 2000);
    EXPECT_EQ(GetCapturedStdout(), "I_SSB\tWARNING: odd 3\n"); // a warning is always shown
    EXPECT_EQ(h.GetWarningBuffer(), "WARNING: odd 3\n");

    h.SetErrorMessageDetail(1);
    h.SetWarningMessageDetail(1);
    EXPECT_EQ(h.SetError("Ssb::Init", 115, "no room for %d pixels", 25), 115);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR (Ssb::Init [115]): no room for 25 pixels\n");
    CaptureStdout();
    EXPECT_EQ(h.SetWarning("Ssb::Fill", 4, "late"), 4);
    GetCapturedStdout();
    EXPECT_EQ(h.GetWarningBuffer(), "WARNING (Ssb::Fill [4]): late\n");

    // Trailing newlines become exactly one; a carriage return stays.
    const struct {
        const char* message;
        const char* expected;
    } lines[] = {{"two\n\n", "ERROR (f [1]): two\n"}, {"cr\r\n", "ERROR (f [1]): cr\r\n"}, {"", "ERROR (f [1]): \n"}};
    for (const auto& c : lines) {
        h.SetError("f", 1, "%s", c.message);
        EXPECT_EQ(h.GetErrorBuffer(true), c.expected);
    }
    EXPECT_FALSE(h.InError());
    EXPECT_EQ(h.GetErrorNr(), 0);
    // A message is cut to 4095 characters.
    h.SetErrorMessageDetail(0);
    h.SetError("f", 1, "%s", std::string(5000, 'm').c_str());
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: " + std::string(4095, 'm') + "\n");
}

TEST(DottavelErrorHandler, NumbersInMessagesLocale)
{
    CQN_ErrorHandler h("SSB");
    h.SetError("f", 2, "%.2f lpi at %g degrees", 133.5, 7.5);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 133.50 lpi at 7.5 degrees\n");
}

TEST(DottavelErrorHandler, AppendedContextLines)
{
    CQN_ErrorHandler h("SSB");
    // Without a pending error the text is the first line, taken literally.
    EXPECT_EQ(h.AppendError("Ssb::Fill", 0, "100% %s %d", false), 1000);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 100% %s %d\n");
    // Level 0: an unforced line only changes the number, a forced one is appended.
    EXPECT_EQ(h.AppendError("Ssb::Fill", 7, "context", false), 7);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 100% %s %d\n");
    EXPECT_EQ(h.AppendError("Ssb::Fill", 0, "forced\n\n", true), 7);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 100% %s %d\nERROR-APPEND: forced\n");
    h.SetErrorMessageDetail(1);
    EXPECT_EQ(h.AppendError("Caller::Run", 0, "Error in Fill()", false), 7);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 100% %s %d\nERROR-APPEND: forced\nERROR-APPEND (Caller::Run): Error in Fill()\n");

    // Level 3 echoes every line as it is recorded.
    CQN_ErrorHandler loud("SSB");
    loud.SetErrorMessageDetail(3);
    CaptureStdout();
    loud.SetError("A::b", 5, "first");
    loud.AppendError("C::d", 0, "second", false);
    EXPECT_EQ(GetCapturedStdout(), "ERROR (A::b [5]): first\nERROR-APPEND (C::d): second\n");
}

TEST(DottavelErrorHandler, TakingOverAnotherHandlersError)
{
    CQN_ErrorHandler source("SRC");
    CQN_ErrorHandler target("DST");
    EXPECT_EQ(target.SetError("T::t", source, 0), 0);
    source.SetError("S::s", 12, "broken");
    target.SetErrorMessageDetail(1);
    EXPECT_EQ(target.SetError("T::t", source, 99), 12);
    EXPECT_EQ(target.GetErrorBuffer(), "ERROR: broken\nERROR-APPEND (T::t): from instance\n");
    EXPECT_FALSE(source.InError());
    EXPECT_EQ(source.GetErrorBuffer(), "");

    CaptureStdout();
    source.SetWarning("S::s", 3, "minor");
    GetCapturedStdout();
    EXPECT_EQ(target.SetWarning("T::t", source, 0), 3);
    EXPECT_EQ(target.GetWarningBuffer(), "WARNING: minor\n"); // own warning level 0: no line
    EXPECT_FALSE(source.InWarning());
    // Warnings taken over by a handler that treats them as errors become its error.
    CQN_ErrorHandler strict("STR");
    strict.SetWarningTreatment(0);
    CaptureStdout();
    source.SetWarning("S::s", 4, "minor again");
    GetCapturedStdout();
    EXPECT_EQ(strict.SetWarning("T::t", source, 0), 4);
    EXPECT_EQ(strict.GetErrorBuffer(), "WARNING: minor again\n");
    EXPECT_FALSE(strict.InWarning());
}

TEST(DottavelErrorHandler, ChildrenFollowTheirParent)
{
    CQN_ErrorHandler parent("TOP");
    CQN_ErrorHandler child("SSB", &parent);
    EXPECT_EQ(child.GetErrorDetailLevel(), 0);
    EXPECT_EQ(child.GetWarningTreatment(), 3);
    parent.SetDebugLevel(2, 3);
    EXPECT_EQ(child.GetDebugLevel(), 2);
    EXPECT_EQ(child.GetErrorDetailLevel(), 2);
    EXPECT_EQ(child.GetWarningDetailLevel(), 2);
    child.SetError("Ssb::Init", 115, "x");
    EXPECT_EQ(child.GetErrorBuffer(), "ERROR (Ssb::Init [115]): x\n");
    EXPECT_EQ(child.SetErrorMessageDetail(0), -1); // the previous own value
    EXPECT_EQ(child.GetErrorDetailLevel(), 0);
    EXPECT_EQ(parent.SetDebugLevel(5, 1, 1, 0), 2);
    EXPECT_TRUE(child.HandleWarningAsError());

    // AppendWarning looks at the handler's own warning level only.
    CQN_ErrorHandler top("TOP");
    top.SetWarningMessageDetail(1);
    CQN_ErrorHandler sub("SUB", &top);
    CaptureStdout();
    sub.SetWarning("W::w", 2, "first");
    EXPECT_EQ(sub.AppendWarning("W::x", 0, "context", false), 2);
    const std::string shown = GetCapturedStdout();
    EXPECT_EQ(sub.GetWarningBuffer(), "WARNING (W::w [2]): first\n");
    EXPECT_EQ(shown, "I_SUB\tWARNING (W::w [2]): first\n");
    EXPECT_EQ(sub.AppendWarning("W::x", 6, "forced", true), 6);
    EXPECT_EQ(sub.GetWarningBuffer(), "WARNING (W::w [2]): first\nWARNING-APPEND: forced\n");
    sub.SetWarningMessageDetail(1);
    sub.AppendWarning("W::y", 0, "own level", false);
    EXPECT_THAT(sub.GetWarningBuffer(), testing::EndsWith("WARNING-APPEND (W::y): own level\n"));
}

TEST(DottavelErrorHandler, WarningsTreatedAsErrors)
{
    CQN_ErrorHandler h("SSB");
    h.SetWarningTreatment(0);
    EXPECT_TRUE(h.HandleWarningAsError());
    EXPECT_EQ(h.SetWarning("Ssb::Fill", 0, "%d%% full", 50), 1000);
    EXPECT_EQ(h.GetErrorBuffer(), "ERROR: 50% full\n");
    EXPECT_FALSE(h.InWarning());
    EXPECT_EQ(h.AppendWarning("Ssb::Fill", 9, "more", false), 9);
    EXPECT_EQ(h.GetErrorNr(), 9);
    // Error2Warning keeps the error when warnings count as errors.
    EXPECT_EQ(h.Error2Warning("Ssb::Fill", 0, "demoted", false), 9);
    EXPECT_TRUE(h.InError());
}

TEST(DottavelErrorHandler, ErrorTurnedIntoWarning)
{
    CQN_ErrorHandler h("SSB");
    h.SetError("Ssb::Init", 42, "tile too big");
    EXPECT_EQ(h.Error2Warning("Caller", 0, "ignored", false), 42);
    EXPECT_EQ(h.GetWarningBuffer(), " tile too big\n");
    EXPECT_FALSE(h.InError());
    EXPECT_EQ(h.GetErrorBuffer(), "");
    EXPECT_EQ(h.GetWarningNr(), 42);

    CQN_ErrorHandler detailed("SSB");
    detailed.SetDebugLevel(0, 1, 1, 3);
    detailed.SetError("Ssb::Init", 42, "tile ERROR: too big");
    detailed.AppendError("Caller::a", 0, "ctx", false);
    CaptureStdout();
    EXPECT_EQ(detailed.Error2Warning("Caller::b", 0, "demoted", false), 42);
    GetCapturedStdout();
    EXPECT_EQ(detailed.GetWarningBuffer(),
              "ERROR (Ssb::Init [42]): tile  too big\nERROR-APPEND (Caller::a): ctx\n"
              "WARNING-APPEND (Caller::b): demoted\n");
    // Without a pending error it is an appended warning.
    CQN_ErrorHandler plain("SSB");
    CaptureStdout();
    EXPECT_EQ(plain.Error2Warning("F", 3, "only a warning", false), 3);
    GetCapturedStdout();
    EXPECT_EQ(plain.GetWarningBuffer(), "WARNING: only a warning\n");
}

TEST(DottavelErrorHandler, InformationLines)
{
    CQN_ErrorHandler h("SSB");
    CaptureStdout();
    h.ShowInfo(0, "start %d\n", 1);
    h.ShowInfo(1, "hidden\n");
    h.SetDebugLevel(1, 3);
    h.ShowInfo(1, "level %s\n", "one");
    h.ShowInfo(2, "hidden\n");
    EXPECT_EQ(GetCapturedStdout(), "I_SSB\tstart 1\nI_SSB\t(DBG) level one\n");
    CaptureStdout();
    h.GetErrorBuffer(true);
    h.DumpErrorBufferToConsole(false); // nothing pending: nothing printed
    h.SetError("f", 1, "dumped");
    h.DumpErrorBufferToConsole(true);
    EXPECT_EQ(GetCapturedStdout(), "ERROR (f [1]): dumped\n");
    EXPECT_FALSE(h.InError());
}

TEST(DottavelErrorHandler, LogFiles)
{
    CQN_ErrorHandler h("SSB");
    EXPECT_EQ(h.GetLogfileName(), nullptr);
    EXPECT_EQ(h.AppendToLogfile("x", false), 1);
    h.SetLogging(1);
    EXPECT_TRUE(h.IsLoggingOn());
    EXPECT_EQ(h.AppendToLogfile("x", false), 2);

    h.CreateLogname(nullptr, "LOG");
    EXPECT_TRUE(std::regex_match(h.GetLogfileName(), std::regex("[0-9]{8}-[0-9]{6}-LOG\\.log")))
        << h.GetLogfileName();
    TestSupport::TempDir dir;
    h.CreateLogname(dir.path().string().c_str(), "LOG");
    const std::string name = h.GetLogfileName();
    const std::string folder = dir.path().string() + "/";
    ASSERT_EQ(name.substr(0, folder.size()), folder);
    EXPECT_TRUE(std::regex_match(name.substr(folder.size()), std::regex("[0-9]{8}-[0-9]{6}-LOG\\.log"))) << name;

    // Two handlers share the parent's log file; each line opens and closes it.
    CQN_ErrorHandler child("SUB", &h);
    EXPECT_STREQ(child.GetLogfileName(), name.c_str());
    EXPECT_TRUE(child.IsLoggingOn());
    h.SetError("A::a", 0, "first");
    child.SetErrorMessageDetail(1);
    child.SetError("B::b", 8, "second\n\n");
    child.AppendError("C::c", 0, "third", false);
    child.SetDebugLevel(2, 1, 1, 3);
    CaptureStdout();
    child.ShowInfo(2, "info %d\n", 4);
    GetCapturedStdout();
    EXPECT_EQ(TestSupport::readFile(name),
              "\nERROR: first\n\nERROR (B::b [8]): second\nERROR-APPEND (C::c): third\ninfo 4\n");
    child.SetLogging(0);
    EXPECT_EQ(child.AppendToLogfile("x", false), 1);

    h.CreateLogname((dir.path() / "missing-folder").string().c_str(), "LOG");
    EXPECT_EQ(h.AppendToLogfile("x", false), 2);
    h.InitErrorHandler(nullptr, nullptr);
    EXPECT_EQ(h.GetLogfileName(), nullptr);
    EXPECT_FALSE(h.IsLoggingOn());
}
