// The translation hook, locale texts, combo box entry flags, proxy mapping and text scrambling.
#include "Lembrac/WidgetText.h"

#include "Lembrac/SimpleCrypt.h"

#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QSortFilterProxyModel>

#include <cmath>
#include <utility>

namespace Widgets {

namespace {
std::function<QString(const std::string&)>& localizationFunction()
{
    static std::function<QString(const std::string&)> function;
    return function;
}

// The built-in key, assembled from two halves.
constexpr std::uint64_t kBuiltInScrambleKey = (std::uint64_t(0x4C8E2F17u) << 32) | 0x9B3D65A1u;
std::uint64_t& scrambleKeySetting()
{
    static std::uint64_t key = kBuiltInScrambleKey;
    return key;
}

constexpr int kComboFlagsRole = Qt::UserRole - 1;
constexpr int kSelectableEnabled = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

bool isComboIndex(QComboBox* box, int index) { return box && index >= 0 && index < box->count(); }

// The entry's flags under the flags role; an entry that never had flags stored there reports the
// model's own flags, so a fresh entry counts as enabled.
int comboEntryFlags(QComboBox* box, const QModelIndex& entry)
{
    const QVariant stored = box->model()->data(entry, kComboFlagsRole);
    return stored.isValid() ? stored.toInt() : static_cast<int>(box->model()->flags(entry));
}
}  // namespace

void setLocalizationFunction(std::function<QString(const std::string&)> function)
{
    localizationFunction() = std::move(function);
}

QString localize(const std::string& key)
{
    const auto& function = localizationFunction();
    if (function)
        return function(key);
    return QString::fromLatin1(key.c_str());
}

QString doubleToQString(double value, unsigned int digits, Truncation truncation)
{
    if (truncation == Truncate) {
        // A huge value or many digits overflow the product: the value is then shown as it is.
        const double factor = std::pow(10.0, static_cast<double>(digits));
        const double truncated = std::floor(value * factor) / factor;
        if (std::isfinite(truncated))
            value = truncated;
    }
    QString text = QLocale().toString(value, 'f', static_cast<int>(digits));
    if (text.size() > 1 && text.at(0) == QLatin1Char('-') && text.at(1) == QLatin1Char('0')) {
        bool nonZeroDigit = false;
        for (int i = 2; i < text.size() && !nonZeroDigit; ++i)
            nonZeroDigit = text.at(i).isDigit() && text.at(i) != QLatin1Char('0');
        if (!nonZeroDigit)
            text.remove(0, 1);
    }
    return text;
}

std::string doubleToString(double value, unsigned int digits, Truncation truncation)
{
    return doubleToQString(value, digits, truncation).toLatin1().toStdString();
}

QString dateTimeToQString(const QDateTime& dateTime, bool withTime, DateTimeFormat format)
{
    const QLocale::FormatType type = format == LongFormat ? QLocale::LongFormat : QLocale::ShortFormat;
    return withTime ? QLocale().toString(dateTime, type) : QLocale().toString(dateTime.date(), type);
}

void setComboBoxItemEnabled(QComboBox* box, int index, bool enabled)
{
    if (!isComboIndex(box, index))
        return;
    const QModelIndex entry = box->model()->index(index, 0);
    int flags = comboEntryFlags(box, entry);
    flags = enabled ? (flags | kSelectableEnabled) : (flags & ~kSelectableEnabled);
    box->model()->setData(entry, flags, kComboFlagsRole);
}

bool getComboBoxItemEnabled(QComboBox* box, int index)
{
    if (!isComboIndex(box, index))
        return false;
    const int flags = comboEntryFlags(box, box->model()->index(index, 0));
    return (flags & kSelectableEnabled) == kSelectableEnabled;
}

QModelIndex mapToProxy(QAbstractItemModel* model, const QModelIndex& index)
{
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(model))
        if (index.model() != proxy)
            return proxy->mapFromSource(index);
    return index;
}

QModelIndex mapToSource(const QModelIndex& index)
{
    if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model()))
        return proxy->mapToSource(index);
    return index;
}

QModelIndex getLowestRowIndex(const QList<QModelIndex>& indexes)
{
    QModelIndex lowest;
    for (const QModelIndex& index : indexes)
        if (!lowest.isValid() || index.row() < lowest.row())
            lowest = index;
    return lowest;
}

void setScrambleKey(std::uint64_t key) { scrambleKeySetting() = key; }
std::uint64_t scrambleKey() { return scrambleKeySetting(); }

QString simpleEncrypt(const QString& text, int* error)
{
    SimpleCrypt crypt(scrambleKey());
    const QString scrambled = crypt.encryptToString(text);
    const bool failed = crypt.lastError() != SimpleCrypt::NoError;
    if (error)
        *error = failed ? -1 : 0;
    return failed ? QString() : QStringLiteral("0#") + scrambled;
}

QString simpleDecrypt(const QString& text, int* error)
{
    int prefixLength = 0;
    bool separated = false;
    for (int i = 0; i < 32 && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('#')) {
            separated = true;
            break;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || prefixLength == 31)
            break;
        ++prefixLength;
    }
    if (!separated || prefixLength == 0) {
        if (error)
            *error = -1;
        return QString();
    }
    SimpleCrypt crypt(scrambleKey());
    const QString plain = crypt.decryptToString(text.right(text.size() - prefixLength - 1));
    const bool failed = crypt.lastError() != SimpleCrypt::NoError;
    if (error)
        *error = failed ? -1 : 0;
    return failed ? QString() : plain;
}

}  // namespace Widgets
