#pragma once
// The parts of an absolute URI (scheme, authority, path, query, fragment), as deep links carry them.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Uri {
 public:
  /// Null unless `text` is an absolute URI ("scheme:..."). Nothing is decoded.
  static std::optional<Uri> Parse(std::string_view text);

  /// Lower case.
  const std::string& GetScheme() const { return scheme; }
  /// The path; "/" when there is an authority and no path.
  const std::string& GetAbsolutePath() const { return path; }
  /// With its leading '?', or empty.
  const std::string& GetQuery() const { return query; }
  /// With its leading '#', or empty.
  const std::string& GetFragment() const { return fragment; }
  /// The whole URI with the scheme and host in lower case.
  std::string GetAbsoluteUri() const;

 private:
  std::string scheme;
  std::optional<std::string> authority;
  std::string path;
  std::string query;
  std::string fragment;
};

}  // namespace engine
