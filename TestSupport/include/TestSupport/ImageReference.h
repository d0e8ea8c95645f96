// Comparing what a widget shows with a reference picture of the test folder.
#pragma once

#include <QImage>

#include <filesystem>
#include <string>

namespace TestSupport {

// Expects the image to match "<referenceDir>/<name>.png": same size, each channel within 8,
// at most 0.5 % of the pixels off. On a mismatch the actual picture and a difference picture
// are kept in "reference-failures/" of the working folder. With HALVORN_UPDATE_REFERENCES=1
// the reference is rewritten from the image instead. The default folder is the calling test
// folder's "reference/".
void expectMatchesReference(const QImage& actual, const std::string& name,
                            const std::filesystem::path& referenceDir
#ifdef HALVORN_TEST_SOURCE_DIR
                            = std::filesystem::path(HALVORN_TEST_SOURCE_DIR) / "reference"
#endif
);

// The share of pixels (0 to 1) of two same-sized images that differ by more than tolerance in
// any channel; 1 when the sizes differ.
double differingPixelShare(const QImage& a, const QImage& b, int tolerance, QImage* difference = nullptr);

}  // namespace TestSupport
