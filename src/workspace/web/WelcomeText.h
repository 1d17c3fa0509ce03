// Texts the welcome window makes: names shortened for its lists (never inside a UTF-8 character),
// and the percent-decoding of the links its pages send.
#pragma once

#include <string>

// Shortens `name` in place to its first and last bytes around "..." when it is longer than `max`
// bytes (`max` above 17); both cuts fall between characters, so the result may be a little shorter.
void truncate_file_name(char* name, unsigned int max);
// `text` cut to at most `max` bytes at a character boundary.
std::string cut_utf8(const std::string& text, std::size_t max);

// The size `source` decodes to, without the terminating zero; -1 when a '%' is not followed by
// two hexadecimal digits.
int calculate_decoded_size(const char* source);
// Decodes `source` into `target` (terminated); false, with an empty target, when the source is
// malformed or does not fit.
bool url_decode(const char* source, char* target, int targetSize);
// The value of two hexadecimal digits; -1 when they are not.
int axtoc(const char* twoCharacters);
