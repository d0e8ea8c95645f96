// The chart view factory of the measuring panels.
#include "ViewFactory.h"

#include <Ivrolek/View.h>

namespace Measure {

namespace {

ViewFactory& factory()
{
    static ViewFactory f;
    return f;
}

} // namespace

void setViewFactory(ViewFactory f)
{
    factory() = std::move(f);
}

View* makeView(QWidget* parent)
{
    if (factory())
        return factory()(parent);
    return new View(parent);
}

} // namespace Measure
