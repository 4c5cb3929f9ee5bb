// The texts an HTTP request is made of, built and checked apart from any transfer: form encoding,
// header lines, multipart bodies, and the redacted forms of addresses and headers shown in logs.
//
// Invariant: pure functions of their arguments, on UTF-8 byte strings; safe on any thread.
#pragma once

#include <string>
#include <vector>

// The text percent-encoded for a form value or name: letters, digits and "-_.~" stay, an existing
// "%" followed by two hexadecimal digits stays (a value the caller encoded already is not encoded
// twice), every other byte becomes "%" and two upper-case hexadecimal digits. So no "&", "=", "+",
// space, CR or LF of the text can change the form's structure.
std::string http_form_encode(const std::string& text);

// True when name is a header field name (visible ASCII without ":" or spaces, not empty) and value
// holds no CR, LF or NUL, so the pair makes exactly one header line.
bool http_header_field_valid(const std::string& name, const std::string& value);

// Splits a block of header lines, each ending in "\r\n" (the last one may lack it), into its lines.
// False (and lines left empty) when a line is not "Name: value" by http_header_field_valid or the
// block holds a CR or LF outside a line end; empty lines are skipped.
bool http_split_header_block(const std::string& block, std::vector<std::string>* lines);
// True when the block contains a line naming the header (case-insensitive), e.g. "Content-Type".
bool http_header_block_names(const std::string& block, const std::string& name);

// The multipart/form-data body of the pairs of form_data ("a=1&b" gives a=1 and b with an empty
// value; nothing is decoded) followed by the file part named "photo" carrying file_name and, when
// file_read, file_bytes; closed by the close delimiter "--" + boundary + "--". Names are made safe
// for the quoted part headers ('"', CR and LF percent-encoded). boundary_out receives the boundary:
// "--MULTI-PARTS-FORM-DATA-BOUNDARY", lengthened when the contents happen to contain it.
std::string http_multipart_body(const std::string& form_data, const std::string& file_name,
                                const std::string& file_bytes, bool file_read, std::string* boundary_out);

// The last component of a path (after the last '/' or '\'): the only part of a local file name that
// is sent.
std::string http_file_base_name(const std::string& path);

// The address as logged: user name and password replaced by "***", and the values of query
// parameters whose names suggest a secret (key, session, token, pass, secret, auth, sig) by "***".
std::string http_redact_url(const std::string& url);
// A header line as logged: the values of Authorization, Proxy-Authorization, Cookie and Set-Cookie
// replaced by "***"; any address in the request line redacted as by http_redact_url.
std::string http_redact_header_line(const std::string& line);
