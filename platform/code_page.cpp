// Typed text arrives from the host as UTF-8; the keyboard buffer holds code page 437.
#include <string>
#include <string_view>

#include "input.h"

std::string codePage437FromUtf8(std::string_view utf8) {
    static constexpr std::string_view UPPER_HALF =
        "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»";
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            if (lead >= 32 && lead < 127) out += static_cast<char>(lead);
            ++i;
            continue;
        }
        size_t length = (lead >= 0xF0) ? 4 : (lead >= 0xE0) ? 3 : 2;
        // A character cut short by the end of the text is taken as far as it goes.
        std::string_view character = utf8.substr(i, length);
        int code = 0x80;
        for (size_t t = 0; t < UPPER_HALF.size(); ++code) {
            unsigned char first = static_cast<unsigned char>(UPPER_HALF[t]);
            size_t n = (first >= 0xF0) ? 4 : (first >= 0xE0) ? 3 : 2;
            if (UPPER_HALF.substr(t, n) == character) {
                out += static_cast<char>(code);
                break;
            }
            t += n;
        }
        i += character.size();
    }
    return out;
}
