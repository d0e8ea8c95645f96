// Reference-picture comparison for GUI tests.
#include "TestSupport/ImageReference.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <cstdlib>
#include <cstring>

namespace TestSupport {

double differingPixelShare(const QImage& a, const QImage& b, int tolerance, QImage* difference)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (difference) {
        *difference = QImage(x.size(), QImage::Format_ARGB32);
        difference->fill(Qt::white);
    }
    long long off = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            if (d > tolerance) {
                ++off;
                if (difference)
                    difference->setPixel(col, row, qRgb(255, 0, 0));
            }
        }
    }
    return static_cast<double>(off) / (static_cast<double>(x.width()) * x.height());
}

void expectMatchesReference(const QImage& actual, const std::string& name, const std::filesystem::path& referenceDir)
{
    const std::filesystem::path reference = referenceDir / (name + ".png");
    const char* update = std::getenv("HALVORN_UPDATE_REFERENCES");
    if (update && std::strcmp(update, "1") == 0) {
        std::filesystem::create_directories(referenceDir);
        EXPECT_TRUE(actual.save(QString::fromStdString(reference.string()), "PNG")) << reference;
        return;
    }
    QImage expected;
    const bool loaded = expected.load(QString::fromStdString(reference.string()), "PNG");
    QImage difference;
    const double share = loaded ? differingPixelShare(actual, expected, 8, &difference) : 1.0;
    if (loaded && share <= 0.005)
        return;
    const std::filesystem::path failures = std::filesystem::current_path() / "reference-failures";
    std::filesystem::create_directories(failures);
    const std::filesystem::path actualPath = failures / (name + ".actual.png");
    actual.save(QString::fromStdString(actualPath.string()), "PNG");
    if (!difference.isNull())
        difference.save(QString::fromStdString((failures / (name + ".diff.png")).string()), "PNG");
    if (!loaded)
        ADD_FAILURE() << "no reference picture " << reference << " (actual kept as " << actualPath
                      << "; HALVORN_UPDATE_REFERENCES=1 writes it)";
    else if (actual.size() != expected.size())
        ADD_FAILURE() << name << ": size " << actual.width() << "x" << actual.height() << " instead of "
                      << expected.width() << "x" << expected.height() << " (actual kept as " << actualPath << ")";
    else
        ADD_FAILURE() << name << ": " << share * 100.0 << " % of the pixels differ from " << reference
                      << " (actual and difference kept in " << failures << ")";
}

}  // namespace TestSupport
