// The state of a server proxy: the field catalogue and the store of the embedded server.
#pragma once

#include "Catalogue.h"
#include "Store.h"

#include <Bellimont/FieldNames.h>
#include <Bellimont/ServerProxy.h>

#include <memory>
#include <string>

namespace Halvic {

struct HVN_ServerProxy::Impl {
    std::shared_ptr<const Catalogue> catalogue;
    std::unique_ptr<Store> store;

    // The catalogue entry of a field named in a key query; kKeyName_ScreenRuling names the
    // screen ruling.
    const CatalogueField& field(const std::string& requested) const
    {
        const std::string name = requested == kKeyName_ScreenRuling ? kFieldName_ScreenRuling : requested;
        const CatalogueField* entry = catalogue->field(name);
        if (!entry) {
            // A field of the record that the catalogue leaves out has no list and no flags.
            static const std::map<std::string, CatalogueField> plain = [] {
                std::map<std::string, CatalogueField> result;
                for (const auto& fieldName : allFieldNames())
                    result[fieldName].type = findField(fieldName)->type;
                return result;
            }();
            const auto it = plain.find(name);
            if (it == plain.end())
                throw HVN_ServerProxyException("unknown printing-condition field \"" + name + "\"");
            return it->second;
        }
        return *entry;
    }
};

// A random 128-bit key as 32 lower-case hex digits.
std::string newKey();
// The current time in UTC as ISO 8601 text.
std::string utcNow();
// The stored body of a record; a value that cannot be stored throws HVN_ServerProxyException.
std::string bodyText(const PrintingConditionRecord& record);
// Throws HVN_ServerProxyException unless the name is well-formed.
void checkName(const std::string& name);

} // namespace Halvic
