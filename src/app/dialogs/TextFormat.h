// Fills a message format from the string tables with arguments. Only %d, %c,
// %x and %s take an argument (%% is a percent sign); a conversion whose
// argument is missing or of the other kind, and any other conversion, is
// written as it stands, so a format from a data file can never read past the
// arguments it was given.
#pragma once

#include <string>
#include <variant>
#include <vector>

using FormatArgument = std::variant<long, std::string>;

std::string FormatMessage(const std::string& format, const std::vector<FormatArgument>& arguments);
