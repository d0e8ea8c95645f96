// Fuzz entry point over the texts of the embedded server: the input is read as a record body
// and as a field catalogue. Each reader refuses it with its exception or accepts it; a body that
// is accepted writes a text that reads back to the same record.
#include <Bellimont/RecordText.h>
#include <Bellimont/ServerProxy.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Halvic::PrintingConditionRecord record = Halvic::printingConditionRecordFromText(text);
        const std::string written = Halvic::printingConditionRecordToText(record);
        const Halvic::PrintingConditionRecord again = Halvic::printingConditionRecordFromText(written);
        if (!(again == record) || Halvic::printingConditionRecordToText(again) != written)
            std::abort();
    } catch (const Halvic::HVN_ServerProxyException&) {
    }
    try {
        Halvic::checkFieldCatalogueText(text);
    } catch (const Halvic::HVN_ServerProxyException&) {
    }
    return 0;
}
