// The kernel's base class and its resource-database error line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <Nucleorin/RdbError.h>
#include <Nucleorin/TObj.h>
#include <Rebbelon/Rebbelon.h>

namespace {

struct Counted : TObj {
    explicit Counted(int& alive) : m_alive(alive) { ++m_alive; }
    ~Counted() override { --m_alive; }
    int& m_alive;
};

TEST(NucleorinKernelBase, DeletedThroughTheBase)
{
    int alive = 0;
    std::unique_ptr<TObj> object(new Counted(alive));
    EXPECT_EQ(alive, 1);
    object.reset();
    EXPECT_EQ(alive, 0);
}

TEST(NucleorinKernelBaseLocale, RdbErrorIsOneReportedLine)
{
    struct Seen {
        int calls = 0;
        std::string message;
    } seen;
    auto handler = [](const char*, int, const char* message, void* context) {
        auto* s = static_cast<Seen*>(context);
        ++s->calls;
        s->message = message;
    };
    const rebbelon_error_handler old = error_set_handler(handler, &seen);
    xjcms_rdb_err(" MTDB Error : %s \n", "[TMTDb::GetPlace] : page 1.5");
    xjcms_rdb_err("%.2f %d", 0.5, 3);
    error_set_handler(old, nullptr);
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.message, "0.50 3"); // a point whatever the locale
    xjcms_rdb_err(nullptr);
}

} // namespace
