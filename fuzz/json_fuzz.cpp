// libFuzzer target: the content JSON reader. Any text is read or refused with a reason; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/detail/json_reader.hpp"

#ifndef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

extern "C" int JD_FUZZ_ENTRY(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    jd::content::detail::JsonDoc doc;
    std::string error;
    bool ok = doc.Parse(text, error);
    if (ok == !error.empty()) __builtin_trap();  // a refusal always says why, a success never does
    if (ok && doc.root().is_object())
        for (const auto& m : doc.root()) (void)m.value.type();
    return 0;
}
