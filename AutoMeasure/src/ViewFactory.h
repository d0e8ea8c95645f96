// How the measuring panels make their chart view; tests replace it to see a view that failed.
#pragma once

#include <functional>

#include <Ubrisset/Ubrisset_export.h>

class QWidget;

namespace Measure {

class View;

using ViewFactory = std::function<View*(QWidget* parent)>;

// An empty factory restores the default (a new View with the panel as parent). Not for use
// while panels are being built on another thread; panels live on the GUI thread only.
UBRISSET_EXPORT void setViewFactory(ViewFactory factory);
View* makeView(QWidget* parent);

} // namespace Measure
