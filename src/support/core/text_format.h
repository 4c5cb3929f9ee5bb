// printf-style formatting with the conversions the runtime's texts use.
//
// The C library's conversions are supported as the C library formats them (numbers are formatted in
// the "C" locale whatever the user's locale), plus:
//   %ls, %S     UTF-16 text (const char16_t*), written as UTF-8;
//   %hs         narrow UTF-8 text (const char*);
//   %s          narrow text, or UTF-16 text when the format itself was given as UTF-16
//               (the convention of wide printf formats that the runtime's texts were written for);
//   %I64d ...   64-bit integers (%I64d, %I64u, %I64x, %I64X); %I32 and plain %I are 32-bit.
// A null text argument is written "(null)". %n is refused.
#pragma once

#include <cstdarg>
#include <string>

// Expands fmt with the arguments in ap into out (UTF-8). Returns false, leaving out unspecified, when
// the format cannot be expanded (an unknown or malformed conversion).
bool format_vtext(std::string& out, const char* fmt, va_list ap, bool wide_format);

// Convenience forms. On a malformed format they return an empty text.
std::string format_text(const char* fmt, ...);
std::u16string format_wtext(const char16_t* fmt, ...);

// UTF-16 format: converts the format to UTF-8, expands it with %s meaning UTF-16 text, converts back.
bool format_vwtext(std::u16string& out, const char16_t* fmt, va_list ap);
