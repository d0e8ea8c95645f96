// Formatters and parsers of the double, integer and string models.
#pragma once

#include <Pellix/Model.h>

#include <QFlags>

namespace Tessary {

class PELLIX_EXPORT DoubleModelFormatter : public ModelFormatter {
public:
    enum Option { ShowPlusSign = 1 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit DoubleModelFormatter(unsigned int inPrecision = 2, Options inOptions = Options());
    ~DoubleModelFormatter() override;
    DoubleModelFormatter(const DoubleModelFormatter&) = default;
    DoubleModelFormatter(DoubleModelFormatter&&) = default;
    DoubleModelFormatter& operator=(const DoubleModelFormatter&) = default;
    DoubleModelFormatter& operator=(DoubleModelFormatter&&) = default;
    // Fixed notation with the precision's digits after ".", in every locale; never "≠".
    QString GetString(const Model& inModel) const override;

private:
    unsigned int m_precision;
    Options m_options;
};

class PELLIX_EXPORT IntegerModelFormatter : public ModelFormatter {
public:
    enum Option { ShowPlusSign = 1 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit IntegerModelFormatter(Options inOptions = Options());
    ~IntegerModelFormatter() override;
    IntegerModelFormatter(const IntegerModelFormatter&) = default;
    IntegerModelFormatter(IntegerModelFormatter&&) = default;
    IntegerModelFormatter& operator=(const IntegerModelFormatter&) = default;
    IntegerModelFormatter& operator=(IntegerModelFormatter&&) = default;
    QString GetString(const Model& inModel) const override;

private:
    Options m_options;
};

class PELLIX_EXPORT StringModelFormatter : public ModelFormatter {
public:
    StringModelFormatter() = default;
    ~StringModelFormatter() override;
    StringModelFormatter(const StringModelFormatter&) = default;
    StringModelFormatter(StringModelFormatter&&) = default;
    StringModelFormatter& operator=(const StringModelFormatter&) = default;
    StringModelFormatter& operator=(StringModelFormatter&&) = default;
    QString GetString(const Model& inModel) const override;
};

// Reads a plain number with "." as decimal point.
class PELLIX_EXPORT DoubleModelParser : public ModelParser {
public:
    DoubleModelParser() = default;
    ~DoubleModelParser() override;
    DoubleModelParser(const DoubleModelParser&) = default;
    DoubleModelParser(DoubleModelParser&&) = default;
    DoubleModelParser& operator=(const DoubleModelParser&) = default;
    DoubleModelParser& operator=(DoubleModelParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;
};

// Reads a decimal integer within the int range.
class PELLIX_EXPORT IntegerModelParser : public ModelParser {
public:
    IntegerModelParser() = default;
    ~IntegerModelParser() override;
    IntegerModelParser(const IntegerModelParser&) = default;
    IntegerModelParser(IntegerModelParser&&) = default;
    IntegerModelParser& operator=(const IntegerModelParser&) = default;
    IntegerModelParser& operator=(IntegerModelParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;
};

// Takes every text as it is.
class PELLIX_EXPORT StringModelParser : public ModelParser {
public:
    StringModelParser() = default;
    ~StringModelParser() override;
    StringModelParser(const StringModelParser&) = default;
    StringModelParser(StringModelParser&&) = default;
    StringModelParser& operator=(const StringModelParser&) = default;
    StringModelParser& operator=(StringModelParser&&) = default;
    void SetString(Model& ioModel, const QString& inText) const override;
};

}  // namespace Tessary

Q_DECLARE_OPERATORS_FOR_FLAGS(Tessary::DoubleModelFormatter::Options)
Q_DECLARE_OPERATORS_FOR_FLAGS(Tessary::IntegerModelFormatter::Options)
