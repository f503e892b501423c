/*
 * Rejects oversized JSON by a plain character scan that tracks only string state and bracket
 * depth; it does not check syntax, so malformed text can pass.
 */
#include "engine/core/JsonLimits.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace zn {
namespace {

// Rescans from the start to turn a byte offset into a line and column counted from 1. Columns
// count bytes, so a multi-byte character advances more than one.
std::string where(const std::string& text, size_t at) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// One pass over the text outside strings: the nesting depth and every number's range,
// checked before the parser builds anything, so the errors can name where they are.
void checkJsonLimits(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Skipping the escaped character keeps an escaped quote from ending the string.
            if (ch == '\\') ++i;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // The 128th nested bracket passes and the 129th throws.
            if (++depth > kMaxJsonDepth)
                throw std::runtime_error(str("bad JSON at ", where(text, i), ": nested deeper than ", kMaxJsonDepth, " levels"));
        } else if (ch == ']' || ch == '}') {
            --depth;
        } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
            // strchr also matches its set's terminating null, so a null byte needs its own test.
            size_t end = i;
            while (end < text.size() && std::strchr("+-.0123456789eE", text[end]) && text[end] != '\0') ++end;
            const std::string number = text.substr(i, end - i);
            errno = 0;
            char* stop = nullptr;
            // Underflow may set ERANGE too: 1e-999 comes out near 0 and passes, while 1e999
            // becomes infinity and throws.
            const double d = std::strtod(number.c_str(), &stop);
            if (stop != number.c_str() && (!std::isfinite(d) || (errno == ERANGE && std::fabs(d) > 1.0)))
                throw std::runtime_error(str("bad JSON at ", where(text, i), ": number ", number, " is out of range"));
            i = end - 1;
        }
    }
}


}  // namespace zn
