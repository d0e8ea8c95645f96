// URLs, arrays and any values, the class registry and the exception family's base.
#include <Kindovar/EException.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

TEST(KindovarUrl, LocalNames)
{
    struct Case {
        std::string url, local;
    };
    const Case cases[] = {
        {"/tmp/a b.tif", "/tmp/a b.tif"},
        {"file:///tmp/a%20b.tif", "/tmp/a b.tif"},
        {"file://localhost/x/%C3%A9.tif", "/x/\xC3\xA9.tif"},
        {"file:/x/y", "/x/y"},
        {"relative/name.tif", "relative/name.tif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XJ_TURL(c.url).LocalName(), c.local) << c.url;
    for (const char* refused : {"http://host/x.tif", "file://server/x.tif", "file:///x%2", "file:///x%zz"})
        EXPECT_THROW(XJ_TURL(refused).LocalName(), std::invalid_argument) << refused;
}

TEST(KindovarArray, ElementsAndTypes)
{
    const XJ_TArray array{XJ_TAny::of(XJ_TString("a")), XJ_TAny::of(XJ_TUInt32(4000000000u))};
    EXPECT_EQ(array.Count(), 2u);
    EXPECT_EQ(array[0].as<XJ_TString>().value(), "a");
    EXPECT_EQ(array[1].as<XJ_TUInt32>().value(), 4000000000u);
    EXPECT_STREQ(array[1].get()->ClassName(), "XJ_TUInt32");
    EXPECT_THROW(array[0].as<XJ_TURL>(), std::bad_cast);
    EXPECT_THROW(array[2], std::out_of_range);
    EXPECT_STREQ(XJ_TFloat(2.25f).ClassName(), "XJ_TFloat");
}

TEST(KindovarClass, OneObjectPerName)
{
    XJ_TClass* base = XJ_EException::XJ_ClassObject();
    EXPECT_EQ(base, XJ_EException::XJ_ClassObject());
    XJ_TClass* derived = XJ_TClass::GetClassObject(false, "TestDerived", 8, base, nullptr, nullptr);
    EXPECT_EQ(derived, XJ_TClass::GetClassObject(true, "TestDerived", 16, nullptr, nullptr, nullptr));
    EXPECT_EQ(derived->Superclass(), base);
    EXPECT_TRUE(derived->HasSuperclass(base));
    EXPECT_FALSE(base->HasSuperclass(derived));
    EXPECT_EQ(derived->CreateInstance(), nullptr);
    std::unique_ptr<XJ_TObject> made(base->CreateInstance());
    EXPECT_STREQ(made->ClassName(), "XJ_EException");
}

TEST(KindovarException, ThrowSitePackingAndPrinting)
{
    XJ_EException e{XJ_TString("broken")};
    e.__PREPARE_FOR_THROW__(42, "file.cpp");
    try {
        e.XJ_Throw();
        ADD_FAILURE();
    } catch (const XJ_IPackable& thrown) {
        EXPECT_TRUE(thrown.XJ_IsIdent(e));
    }
    XJ_TPacker packer;
    e.XJ_Pack(packer);
    XJ_TUnpacker unpacker(packer);
    XJ_EException back;
    back.XJ_Unpack(unpacker);
    EXPECT_EQ(back.XJ_Message().value(), "broken");
    EXPECT_EQ(back.XJ_ExceptionLine(), 42);
    std::ostringstream out;
    back.PrintOn(out);
    EXPECT_EQ(out.str(), "XJ_EException: broken (file.cpp:42)");
    XJ_TUnpacker wrong(XJ_TPacker{});
    EXPECT_THROW(back.XJ_Unpack(wrong), std::runtime_error);
    EXPECT_TRUE(e.HasInterface("XJ_IPrintable"));
    EXPECT_FALSE(e.HasInterface("XJ_INothing"));
}

} // namespace
