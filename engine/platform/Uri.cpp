/*
 * Splits an absolute URI into its parts and joins them again. Parse cuts from the outside in:
 * scheme, fragment, query, then authority, leaving the path. Delimiters stay with the query and
 * fragment, so GetAbsoluteUri can simply concatenate.
 */
#include "engine/platform/Uri.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool IsSchemeChar(char c, bool first) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return true;
  return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::optional<Uri> Uri::Parse(std::string_view text) {
  // The general syntax: scheme ":" ["//" authority] path ["?" query] ["#" fragment].
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(text[i], i == 0)) return std::nullopt;
  }
  Uri uri;
  uri.scheme = Lower(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  // The fragment goes first because a '?' after '#' belongs to it: "a:b#c?d" has the fragment
  // "#c?d" and no query.
  if (size_t hash = rest.find('#'); hash != std::string_view::npos) {
    uri.fragment = rest.substr(hash);
    rest = rest.substr(0, hash);
  }
  if (size_t q = rest.find('?'); q != std::string_view::npos) {
    uri.query = rest.substr(q);
    rest = rest.substr(0, q);
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    // Only the host is case-insensitive; user information keeps its case.
    const size_t at = authority.rfind('@');
    const size_t hostStart = at == std::string_view::npos ? 0 : at + 1;
    uri.authority = std::string(authority.substr(0, hostStart)) + Lower(authority.substr(hostStart));
    rest = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  }
  uri.path = rest;
  return uri;
}

std::string Uri::GetAbsoluteUri() const {
  std::string out = scheme + ":";
  if (authority) out += "//" + *authority;
  return out + path + query + fragment;
}

}  // namespace engine
