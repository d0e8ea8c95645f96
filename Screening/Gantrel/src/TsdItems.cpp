// Value texts, item look-ups and the caption clock of the test sheet files.
#include "TsdItems.h"

#include <Dottavel/ErrorHandler.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <locale.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Gantrel {

std::string IntText(int value)
{
    return NumberText::format("%d", value);
}

std::string RealText(double value)
{
    return NumberText::format("%f", value);
}

int IntOf(const char* text)
{
    if (text == nullptr)
        return 0;
    errno = 0;
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

RefusedValue::RefusedValue(int refusalCode, const std::string& why, const char* topic, const char* item,
                           const std::string& text)
    : Stop(why + " (<" + topic + "> <" + item + "> " + text + ")"), code(refusalCode)
{
}

void RefuseItem(rdb_db* db, const char* topic, const char* item, int code, const char* why)
{
    std::string text;
    FindItem(db, topic, item, text);
    throw RefusedValue(code, why, topic, item, text);
}

int RecordRefusal(CQN_ErrorHandler& handler, const char* where, const RefusedValue& refusal)
{
    return handler.SetError(where, refusal.code, "%s", refusal.what());
}

bool FindItem(rdb_db* db, const char* topic, const char* item, std::string& value)
{
    char* text = nullptr;
    if (db == nullptr || !rdb_search(db, topic, item, &text) || text == nullptr)
        return false;
    value = text;
    return true;
}

bool FindInt(rdb_db* db, const char* topic, const char* item, int& value)
{
    std::string text;
    if (!FindItem(db, topic, item, text))
        return false;
    value = IntOf(text.c_str());
    return true;
}

bool FindNumber(rdb_db* db, const char* topic, const char* item, double& value)
{
    std::string text;
    if (!FindItem(db, topic, item, text))
        return false;
    value = NumberText::atof(text.c_str());
    return true;
}

bool FindReal(rdb_db* db, const char* topic, const char* item, double& value)
{
    double v = 0.0;
    if (!FindNumber(db, topic, item, v))
        return false;
    // NaN and infinity never reach a sample or a sheet.
    if (!std::isfinite(v))
        RefuseItem(db, topic, item, -1, "Not a finite number");
    value = v;
    return true;
}

bool AddItem(rdb_db* db, const char* topic, const char* item, const std::string& value)
{
    return rdb_add_item(db, topic, item, value.c_str(), nullptr) != 0;
}

namespace {

std::time_t SystemClock()
{
    return std::time(nullptr);
}

ClockFunction g_clock = &SystemClock;

} // namespace

std::time_t Now()
{
    return g_clock();
}

ClockFunction SetClock(ClockFunction clock)
{
    const ClockFunction previous = g_clock;
    g_clock = clock != nullptr ? clock : &SystemClock;
    return previous;
}

std::string DateTimeText(std::time_t when)
{
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return std::string();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char buffer[81] = {};
    if (cLocale == static_cast<locale_t>(nullptr) || strftime_l(buffer, sizeof buffer, "%d %B %Y, %X", &local, cLocale) == 0)
        return std::string();
    return buffer;
}

int MmToPixels(double mm, double resolution)
{
    const double v = std::round(mm * resolution / 25.4);
    if (!(v > INT_MIN && v < INT_MAX))
        return 0;
    return static_cast<int>(v);
}

} // namespace Gantrel
