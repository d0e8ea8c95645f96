#include <Kindovar/TypedValues.h>

XJ_TObject::~XJ_TObject() = default;

void XJ_TDict::set(const std::string& key, std::shared_ptr<XJ_TObject> value)
{
    m_items[key] = std::move(value);
}

XJ_TObject* XJ_TDict::get(const std::string& key) const
{
    const auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second.get();
}

std::vector<std::string> XJ_TDict::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_items.size());
    for (const auto& item : m_items)
        result.push_back(item.first);
    return result;
}
