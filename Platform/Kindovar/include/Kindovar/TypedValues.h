// Typed values and a dictionary of them, as the server proxies hand field properties over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Kindovar/Kindovar_export.h>

class KINDOVAR_EXPORT XJ_TObject {
public:
    virtual ~XJ_TObject();
    // The object as T when it is a T or derives from one, else null.
    template <class T> static T* DynamicCast(XJ_TObject* object) { return dynamic_cast<T*>(object); }
    template <class T> static const T* DynamicCast(const XJ_TObject* object)
    {
        return dynamic_cast<const T*>(object);
    }
};

class KINDOVAR_EXPORT XJ_TInt32 : public XJ_TObject {
public:
    explicit XJ_TInt32(std::int32_t value = 0) : m_value(value) {}
    std::int32_t value() const { return m_value; }
private:
    std::int32_t m_value;
};

class KINDOVAR_EXPORT XJ_TDouble : public XJ_TObject {
public:
    explicit XJ_TDouble(double value = 0.0) : m_value(value) {}
    double value() const { return m_value; }
private:
    double m_value;
};

class KINDOVAR_EXPORT XJ_TBool : public XJ_TObject {
public:
    explicit XJ_TBool(bool value = false) : m_value(value) {}
    bool value() const { return m_value; }
private:
    bool m_value;
};

class KINDOVAR_EXPORT XJ_TString : public XJ_TObject {
public:
    explicit XJ_TString(std::string value = {}) : m_value(std::move(value)) {}
    const std::string& value() const { return m_value; }
private:
    std::string m_value;
};

// Named values in key order; setting a key again replaces its value. Values are shared
// between copies of a dictionary.
class KINDOVAR_EXPORT XJ_TDict : public XJ_TObject {
public:
    void set(const std::string& key, std::shared_ptr<XJ_TObject> value);
    // The value under key, or null.
    XJ_TObject* get(const std::string& key) const;
    bool contains(const std::string& key) const { return m_items.count(key) != 0; }
    bool remove(const std::string& key) { return m_items.erase(key) != 0; }
    std::size_t size() const { return m_items.size(); }
    std::vector<std::string> keys() const;
    void clear() { m_items.clear(); }

private:
    std::map<std::string, std::shared_ptr<XJ_TObject>> m_items;
};
