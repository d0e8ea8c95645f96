// The class registry.
#include <Kindovar/Class.h>

#include <map>
#include <memory>
#include <mutex>

XJ_TClass::XJ_TClass(bool isAbstract, std::string name, std::size_t instanceSize, XJ_TClass* superclass,
                     Factory factory)
    : m_abstract(isAbstract), m_name(std::move(name)), m_instanceSize(instanceSize), m_superclass(superclass),
      m_factory(factory)
{
}

XJ_TClass* XJ_TClass::GetClassObject(bool isAbstract, const char* name, std::size_t instanceSize,
                                     XJ_TClass* superclass, Factory factory, Extra)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<XJ_TClass>> registry;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<XJ_TClass>& entry = registry[name ? name : ""];
    if (!entry)
        entry.reset(new XJ_TClass(isAbstract, name ? name : "", instanceSize, superclass, factory));
    return entry.get();
}

bool XJ_TClass::HasSuperclass(const XJ_TClass* other) const
{
    for (const XJ_TClass* c = this; c; c = c->m_superclass)
        if (c == other)
            return true;
    return false;
}
