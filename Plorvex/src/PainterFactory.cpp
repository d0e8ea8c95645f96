// Painter and plugin factories on Loki's factory, creators held as Loki functors.
#include <Plorvex/PainterFactory.h>
#include <Plorvex/RasterOutputException.h>

#include <loki/Factory.h>

#include <memory>
#include <type_traits>

namespace RasterOutput {

namespace {

using PainterFactory = Loki::Factory<Painter, std::string>;
using PluginFactory = Loki::Factory<Plugin, std::string>;

Painter* noPainter() { return nullptr; }

// Loki's small-object allocator ends at process exit in the order it was set up among the
// statics. Setting it up before a factory (by making one functor) lets it outlive the factory,
// whose creators it frees when a host exits with painters still registered.
bool allocatorBeforeFactories()
{
    static const bool made = [] {
        const Loki::Functor<Painter*> probe(noPainter);
        return true;
    }();
    return made;
}

PainterFactory& painterFactory()
{
    allocatorBeforeFactories();
    static PainterFactory factory;
    return factory;
}

PluginFactory& pluginFactory()
{
    allocatorBeforeFactories();
    static PluginFactory factory;
    return factory;
}

template <class Factory, class Creator>
void registerIn(Factory& factory, const std::string& id, Creator creator, const char* kind)
{
    if (!creator || !factory.Register(id, Loki::Functor<typename std::remove_pointer<decltype(creator())>::type*>(creator)))
        throw Exception(id + " " + kind + " identifier already registered");
}

template <class Factory> void unregisterIn(Factory& factory, const std::string& id, const char* kind)
{
    if (!factory.Unregister(id))
        throw Exception(id + " " + kind + " failed to unregister");
}

template <class Product, class Factory> boost::shared_ptr<Product> createIn(Factory& factory, const std::string& id,
                                                                           const char* kind)
{
    Product* product = nullptr;
    try {
        product = factory.CreateObject(id);
    } catch (...) {
        product = nullptr;
    }
    if (!product)
        throw Exception(std::string("Could not make ") + kind + " " + id);
    return boost::shared_ptr<Product>(product);
}

} // namespace

void RegisterPainter(const std::string& id, PainterCreator creator)
{
    registerIn(painterFactory(), id, creator, "painter");
}
void UnregisterPainter(const std::string& id) { unregisterIn(painterFactory(), id, "painter"); }
boost::shared_ptr<Painter> CreatePainter(const std::string& id)
{
    return createIn<Painter>(painterFactory(), id, "painter");
}

void RegisterPlugin(const std::string& id, PluginCreator creator)
{
    registerIn(pluginFactory(), id, creator, "plugin");
}
void UnregisterPlugin(const std::string& id) { unregisterIn(pluginFactory(), id, "plugin"); }
boost::shared_ptr<Plugin> CreatePlugin(const std::string& id)
{
    return createIn<Plugin>(pluginFactory(), id, "plugin");
}

} // namespace RasterOutput
