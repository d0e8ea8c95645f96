#include <Kindovar/TypedValues.h>

#include <gtest/gtest.h>

namespace {

class XJ_TPositive : public XJ_TInt32 {
public:
    XJ_TPositive() : XJ_TInt32(1) {}
};

TEST(TypedValues, DynamicCastIsOrDerivesElseNull)
{
    XJ_TPositive positive;
    XJ_TString text("a");
    XJ_TObject* object = &positive;
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(object), &positive);   // derives
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TPositive>(object), &positive); // is
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(object), nullptr);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(static_cast<XJ_TObject*>(&text)), nullptr);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TInt32>(static_cast<XJ_TObject*>(nullptr)), nullptr);
}

TEST(TypedValues, DictionaryKeepsReplacesAndRemoves)
{
    XJ_TDict dict;
    dict.set("Type", std::make_shared<XJ_TString>("Float"));
    dict.set("Mandatory", std::make_shared<XJ_TBool>(true));
    dict.set("Mandatory", std::make_shared<XJ_TBool>(false));
    dict.set("Max", std::make_shared<XJ_TDouble>(2.5));
    EXPECT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict.keys(), (std::vector<std::string>{"Mandatory", "Max", "Type"}));
    EXPECT_FALSE(XJ_TObject::DynamicCast<XJ_TBool>(dict.get("Mandatory"))->value());
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(dict.get("Type"))->value(), "Float");
    EXPECT_EQ(dict.get("Fixed"), nullptr);
    EXPECT_TRUE(dict.remove("Max"));
    EXPECT_FALSE(dict.contains("Max"));
}

} // namespace
