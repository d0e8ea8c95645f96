// Reading what a window's forms show: the text of the label field of each row whose caption is
// one of those asked for.
#pragma once

#include <QString>

#include <map>
#include <vector>

class QWidget;

namespace TestSupport {

// Caption to the texts of its rows' label fields, in the order the forms under root lie.
std::map<QString, std::vector<QString>> formFieldTexts(const QWidget* root,
                                                       const std::vector<QString>& captions);

} // namespace TestSupport
