// Fuzz entry point of the text converters: UTF-8 to UTF-16 and back, Windows-1252 to UTF-8.
// Valid UTF-8 survives the round trip exactly; every output is valid, terminated and in bounds.
#include <Fylgrin/Fylgrin.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <TestSupport/FuzzCheck.h>

namespace {

void utf8RoundTrip(const std::string& text)
{
    const bool valid = IsValidUTF8String(text.c_str()) != 0;
    bool ok = false;
    const std::u16string wide = Fylgrin::toUtf16(text, &ok);
    HALVORN_FUZZ_CHECK(ok == valid);
    if (!valid) {
        HALVORN_FUZZ_CHECK(wide.empty());
        return;
    }
    bool back = false;
    HALVORN_FUZZ_CHECK(Fylgrin::toUtf8(wide, &back) == text && back);

    // The flat calls agree with the whole-string forms, and refuse a buffer one unit short.
    std::vector<char16_t> units(wide.size() + 1);
    HALVORN_FUZZ_CHECK(UTF8ToUnicode(text.c_str(), units.data(), static_cast<int>(units.size())) ==
                       static_cast<int>(units.size()));
    HALVORN_FUZZ_CHECK(std::u16string(units.data()) == wide);
    std::vector<char> bytes(text.size() + 1);
    HALVORN_FUZZ_CHECK(UnicodeToUTF8(units.data(), bytes.data(), static_cast<int>(bytes.size())) ==
                       static_cast<int>(bytes.size()));
    HALVORN_FUZZ_CHECK(text == bytes.data());
    std::vector<char16_t> shortUnits(units.size());
    HALVORN_FUZZ_CHECK(UTF8ToUnicode(text.c_str(), shortUnits.data(), static_cast<int>(units.size()) - 1) ==
                       0);
    HALVORN_FUZZ_CHECK(UnicodeToUTF8(units.data(), bytes.data(), static_cast<int>(bytes.size()) - 1) == 0);
}

void utf16ToUtf8(const uint8_t* data, size_t size)
{
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0)
            break;
        wide.push_back(unit);
    }
    bool ok = false;
    const std::string text = Fylgrin::toUtf8(wide, &ok);
    if (ok)
        HALVORN_FUZZ_CHECK(IsValidUTF8String(text.c_str()) && Fylgrin::toUtf16(text) == wide);
    else
        HALVORN_FUZZ_CHECK(text.empty());
}

void windows1252(const uint8_t* data, size_t size)
{
    // The flat call ends the text at its first NUL; the whole-string form gets the same text.
    const std::string local(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = Fylgrin::localToUtf8(local.c_str());
    HALVORN_FUZZ_CHECK(IsValidUTF8String(utf8.c_str()) != 0);
    // At most three UTF-8 bytes per input byte, plus the NUL.
    const size_t length = std::strlen(local.c_str());
    std::vector<char> buffer(3 * length + 1, 'x');
    const int written = LocalEncodingToUTF8(local.c_str(), static_cast<int>(local.size()), buffer.data(),
                                            static_cast<int>(buffer.size()));
    HALVORN_FUZZ_CHECK(written > 0 && static_cast<size_t>(written) <= buffer.size() &&
                       buffer[written - 1] == '\0');
    HALVORN_FUZZ_CHECK(utf8 == buffer.data());
    // Too small a buffer is refused and left holding "".
    if (written > 1) {
        std::vector<char> small(static_cast<size_t>(written - 1), 'x');
        HALVORN_FUZZ_CHECK(LocalEncodingToUTF8(local.c_str(), static_cast<int>(local.size()), small.data(),
                                               static_cast<int>(small.size())) == 0);
        HALVORN_FUZZ_CHECK(small[0] == '\0');
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data),
                           strnlen(reinterpret_cast<const char*>(data), size));
    utf8RoundTrip(text);
    utf16ToUtf8(data, size);
    windows1252(data, size);
    return 0;
}
