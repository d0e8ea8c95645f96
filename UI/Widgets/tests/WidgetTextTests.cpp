// The style getters and text functions of the widgets.
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/WidgetText.h>

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {
struct NumberCase {
    double value;
    unsigned digits;
    Widgets::Truncation truncation;
    const char* text;
};

struct CLocale {
    QLocale saved;
    explicit CLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~CLocale() { QLocale::setDefault(saved); }
};
}  // namespace

TEST(WidgetText, DoubleToQStringRoundsAndTruncates)
{
    const CLocale c(QLocale::c());
    const NumberCase cases[] = {
        {-0.001, 2, Widgets::Round, "0.00"},    {-0.4, 0, Widgets::Round, "0"},
        {-0.001, 3, Widgets::Round, "-0.001"},  {1.239, 2, Widgets::Truncate, "1.23"},
        {-1.234, 2, Widgets::Truncate, "-1.24"}, {0.29, 2, Widgets::Truncate, "0.28"},
        {2.5, 0, Widgets::Truncate, "2"},       {12.345, 1, Widgets::Round, "12.3"},
        {-0.0, 1, Widgets::Round, "0.0"},
    };
    for (const NumberCase& n : cases) {
        EXPECT_EQ(Widgets::doubleToQString(n.value, n.digits, n.truncation), n.text) << n.value << " " << n.digits;
        EXPECT_EQ(Widgets::doubleToString(n.value, n.digits, n.truncation), n.text);
    }
}

TEST(WidgetText, TruncatingBeyondTheDoublesShowsThePlainValue)
{
    const CLocale c(QLocale::c());
    struct Case {
        double value;
        unsigned digits;
        const char* start;
    } cases[] = {
        {1e308, 2, "1000000"}, {-1e308, 3, "-1000000"}, {1.5, 400, "1.5000"}, {-2.25, 330, "-2.2500"}};
    for (const Case& k : cases) {
        const QString text = Widgets::doubleToQString(k.value, k.digits, Widgets::Truncate);
        EXPECT_TRUE(text.startsWith(k.start)) << text.left(40).toStdString();
        EXPECT_FALSE(text.contains("inf") || text.contains("nan")) << text.left(40).toStdString();
        EXPECT_EQ(text, QLocale::c().toString(k.value, 'f', static_cast<int>(k.digits)));
        // The digits asked for follow the point.
        EXPECT_EQ(text.size() - text.indexOf('.') - 1, static_cast<int>(k.digits));
    }
}

TEST(WidgetTextLocale, DoubleToQStringUsesDefaultLocale)
{
    const CLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Widgets::doubleToQString(1.234, 2, Widgets::Round), "1,23");
    EXPECT_EQ(Widgets::doubleToQString(-0.001, 2, Widgets::Round), "0,00");
}

TEST(WidgetText, LocalizeFallsBackToKey)
{
    EXPECT_EQ(Widgets::localize("OK"), "OK");
    Widgets::setLocalizationFunction([](const std::string& key) { return QString::fromStdString("<" + key + ">"); });
    EXPECT_EQ(Widgets::localize("OK"), "<OK>");
    Widgets::setLocalizationFunction({});
    EXPECT_EQ(Widgets::localize("CANCEL"), "CANCEL");
}

TEST(WidgetText, DateTimeTextFollowsFormat)
{
    const CLocale c(QLocale::c());
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30));
    EXPECT_EQ(Widgets::dateTimeToQString(when, false, Widgets::LongFormat), QLocale().toString(when.date(), QLocale::LongFormat));
    EXPECT_EQ(Widgets::dateTimeToQString(when, true, static_cast<Widgets::DateTimeFormat>(7)),
              QLocale().toString(when, QLocale::ShortFormat));
}

TEST(WidgetText, ComboBoxEntryFlags)
{
    QComboBox box;
    box.addItems({"a", "b"});
    Widgets::setComboBoxItemEnabled(&box, 2, false);  // out of range: nothing changes
    EXPECT_TRUE(Widgets::getComboBoxItemEnabled(&box, 1));
    EXPECT_FALSE(Widgets::getComboBoxItemEnabled(&box, 2));
    EXPECT_FALSE(Widgets::getComboBoxItemEnabled(nullptr, 0));
    Widgets::setComboBoxItemEnabled(&box, 1, false);
    auto* model = static_cast<QStandardItemModel*>(box.model());
    EXPECT_FALSE(model->item(1)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    EXPECT_FALSE(Widgets::getComboBoxItemEnabled(&box, 1));
    Widgets::setComboBoxItemEnabled(&box, 1, true);
    EXPECT_TRUE(Widgets::getComboBoxItemEnabled(&box, 1));
}

TEST(WidgetText, IndexMapping)
{
    QStandardItemModel model;
    for (const char* name : {"c", "a", "b", "a2", "b2", "x"})
        model.appendRow(new QStandardItem(name));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    const QModelIndex source = model.index(1, 0);
    const QModelIndex mapped = Widgets::mapToProxy(&proxy, source);
    EXPECT_EQ(mapped.model(), &proxy);
    EXPECT_EQ(mapped.row(), 0);
    EXPECT_EQ(Widgets::mapToProxy(&proxy, mapped), mapped);
    EXPECT_EQ(Widgets::mapToSource(mapped), source);
    EXPECT_EQ(Widgets::mapToSource(source), source);
    const QModelIndex lowest = Widgets::getLowestRowIndex({model.index(5, 0), model.index(2, 0), proxy.index(2, 0)});
    EXPECT_EQ(lowest.model(), &model);
    EXPECT_EQ(lowest.row(), 2);
    EXPECT_FALSE(Widgets::getLowestRowIndex({}).isValid());
}

TEST(WidgetStyle, GettersAndSetters)
{
    EXPECT_EQ(Widgets::getDefaultListViewRowHeight(), 22);
    EXPECT_EQ(Widgets::getDefaultLineColor(), QColor(157, 157, 157));
    EXPECT_EQ(Widgets::getDefaultSourceListBackgroundColor(), QColor(231, 234, 240));
    const int p = QFont().pointSize();
    EXPECT_EQ(Widgets::getMiniFontPointSize(), p - 1);
    EXPECT_EQ(Widgets::getSmallFontPointSize(), p);
    EXPECT_EQ(Widgets::getLargeFontPointSize(), p + 1);
    QLabel label;
    QFont bold = label.font();
    bold.setBold(true);
    bold.setPointSize(p + 5);
    label.setFont(bold);
    Widgets::setMiniFontSize(&label);
    EXPECT_EQ(label.font().pointSize(), p - 1);
    EXPECT_TRUE(label.font().bold());
    Widgets::setLabelTextGrey(&label);
    EXPECT_EQ(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(160, 160, 164));
    Widgets::setBackgroundColor(&label, Qt::red);
    EXPECT_TRUE(label.autoFillBackground());
    EXPECT_EQ(label.palette().color(QPalette::Inactive, label.backgroundRole()), QColor(Qt::red));
}

TEST(WidgetText, ScramblingOfShortTexts)
{
    int error = 5;
    const QString text = QString::fromUtf8("Kennwort \xc3\xa9");
    const QString scrambled = Widgets::simpleEncrypt(text, &error);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(scrambled.startsWith("0#"));
    EXPECT_EQ(Widgets::simpleDecrypt(scrambled, &error), text);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Widgets::simpleDecrypt("17" + scrambled.mid(1), nullptr), text);  // the prefix is not read
    for (const QString& bad : {QString("#") + scrambled.mid(2), QString("12ab"), QString(32, '1') + "#x"}) {
        error = 0;
        EXPECT_TRUE(Widgets::simpleDecrypt(bad, &error).isEmpty());
        EXPECT_EQ(error, -1);
    }
    const std::uint64_t builtIn = Widgets::scrambleKey();
    Widgets::setScrambleKey(builtIn ^ 0xFF00FF00FF00FF00ull);
    EXPECT_TRUE(Widgets::simpleDecrypt(scrambled, &error).isEmpty());
    EXPECT_EQ(error, -1);
    Widgets::setScrambleKey(builtIn);
}
