// The fields of a Select Graphic Rendition's parameters, as the terminal
// reads them: "38;2;0;0;170" is five, "" one empty field.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

inline std::vector<std::string_view> rendition_fields(std::string_view parameters) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t end = parameters.find(';', start);
    fields.push_back(parameters.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace platform
