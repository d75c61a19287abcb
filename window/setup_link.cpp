// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/setup_link.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "canvas/number_text.h"

namespace wave::window {
namespace {

// A hex digit's value, either case, or −1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '+' becomes a space and "%XY" with two hex digits becomes that byte; a '%' without two hex
// digits after it is kept as written, so "%G1" stays "%G1".
std::string Decoded(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < field.size() &&
               HexValue(field[i + 1]) >= 0 && HexValue(field[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(field[i + 1]) * 16 +
                               HexValue(field[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// At most `count` characters of UTF-8, never a part of one.
std::string Shortened(std::string text, std::size_t count) {
  // Counts only lead bytes, skipping continuation bytes (10xxxxxx), and stops at the lead byte of
  // the character after the count. With count 2 on "aéb" (a, C3, A9, b) it stops at "b" and keeps
  // "aé" whole.
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte & 0xC0) != 0x80 && seen++ == count) break;
  }
  text.resize(at);
  return text;
}

// Letters, digits and "*-._," pass as they are, a space becomes '+', and every other byte becomes
// "%XY" in upper case, so each byte of a multi-byte UTF-8 character is escaped separately.
void Encode(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
        (byte >= 'A' && byte <= 'Z') || c == '*' || c == '-' || c == '.' ||
        c == '_' || c == ',') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

// A number and nothing else but blanks around it, with an optional sign.
std::optional<double> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The sign is taken here so that the pattern below sees only digits; a second sign, as in "--1",
  // then fails the pattern.
  double sign = 1;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // digits [. digits] [e [sign] digits], with a digit before the exponent
  std::size_t at = 0, mantissaDigits = 0;
  const auto digits = [&] {
    std::size_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++n;
    return n;
  };
  mantissaDigits += digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissaDigits += digits();
  }
  // At least one digit is needed before the exponent: "1." and ".5" pass, while "", "." and "e5"
  // fail.
  if (mantissaDigits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent marker needs digits after it, so "1e" and "1e+" fail.
    if (digits() == 0) return std::nullopt;
  }
  double value = 0;
  // The pattern must cover the whole text and ReadDecimal must then succeed; text such as "inf",
  // "nan" or "1x" never gets past the pattern.
  if (at != text.size() || ReadDecimal(text, value) != std::errc()) {
    return std::nullopt;
  }
  return sign * value;
}

}  // namespace

SetupLink ReadSetupLink(std::string_view fragment) {
  // Fields are split at '&' and each field at its first '='; a field with no '=' has an empty
  // value. A later field with the same key overwrites an earlier one, and an empty or unknown key
  // matches no branch.
  if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
  SetupLink link;
  while (!fragment.empty()) {
    const std::size_t end = fragment.find('&');
    const std::string_view field = fragment.substr(0, end);
    fragment = end == std::string_view::npos ? std::string_view()
                                             : fragment.substr(end + 1);
    const std::size_t equals = field.find('=');
    const std::string key = Decoded(field.substr(0, equals));
    std::string value = equals == std::string_view::npos
                            ? ""
                            : Decoded(field.substr(equals + 1));
    // Moves `value` out; each key matches at most one branch below, and each of those tests the
    // key first, so the moved-from value is not read again.
    const auto text = [&] {
      return Shortened(std::move(value), SetupLink::kLongestText);
    };
    if (key == "wavelength") link.wavelength = text();
    if (key == "distance") link.distance = text();
    if (key == "dots") link.dots = text();
    // Any value but "1", even an empty one, sets the switch off rather than leaving it missing.
    if (key == "antinodal") link.antinodal = value == "1";
    if (key == "nodal") link.nodal = value == "1";
    if (key == "crossings") link.crossings = value == "1";
    if (key == "antiphase") link.antiphase = value == "1";
    if (key == "surface" && value.size() == 1 && value[0] >= '0' &&
        value[0] <= '2') {
      link.surface = value[0] - '0';
    }
    // The tag is kept only when 1 to 35 bytes long.
    if (key == "lang" && !value.empty() && value.size() <= 35) {
      link.lang = value;
    }
    if (key == "zoom") {
      const std::optional<double> factor = WholeNumber(value);
      // "fit" is tested before the factor; "zoom=0" would equal kFit, but 0 is below kLeastZoom,
      // so it leaves the zoom missing.
      if (value == "fit") {
        link.zoom = SetupLink::kFit;
      } else if (factor && *factor >= SetupLink::kLeastZoom &&
                 *factor <= SetupLink::kGreatestZoom) {
        link.zoom = *factor;
      }
    }
    if (key == "figure" && (value == "textbook" || value == "standard")) {
      link.textbook = value == "textbook";
    }
    if (key == "speed") {
      const std::optional<double> ms = WholeNumber(value);
      // Only finiteness is checked: a negative or huge speed is kept as read.
      if (ms && std::isfinite(*ms)) link.speedMs = *ms;
    }
    if (key == "probe") {
      // "5500,4000" gives P (5500, 4000); with no comma, or with "2e6,0" beyond kFarthestProbe, P
      // stays missing.
      const std::size_t comma = value.find(',');
      const auto x = WholeNumber(std::string_view(value).substr(0, comma));
      const auto y =
          comma == std::string::npos
              ? std::nullopt
              : WholeNumber(std::string_view(value).substr(comma + 1));
      const auto near = [](const std::optional<double>& v) {
        return v && std::fabs(*v) <= SetupLink::kFarthestProbe;
      };
      if (near(x) && near(y)) link.probe = SetupLink::Point{*x, *y};
    }
    // Unlike the four switches above, these take only "0" or "1"; any other value leaves the field
    // missing.
    for (const auto& [name, field] :
         {std::pair{"graph", &link.graph}, std::pair{"orders", &link.orders},
          std::pair{"key", &link.key}, std::pair{"run", &link.run}}) {
      if (key == name && (value == "0" || value == "1")) *field = value == "1";
    }
  }
  return link;
}

std::string WriteSetupLink(const SetupLink& link) {
  std::string out;
  // Fields are joined by '&', and each value is encoded so that reading it back decodes to the
  // same text.
  const auto field = [&out](std::string_view key, std::string_view value) {
    if (!out.empty()) out += '&';
    out += key;
    out += '=';
    Encode(out, value);
  };
  const auto text = [&](std::string_view key,
                        const std::optional<std::string>& value) {
    if (value) field(key, *value);
  };
  const auto on = [&](std::string_view key, const std::optional<bool>& value) {
    if (value) field(key, *value ? "1" : "0");
  };
  text("wavelength", link.wavelength);
  text("distance", link.distance);
  text("dots", link.dots);
  on("antinodal", link.antinodal);
  on("nodal", link.nodal);
  on("crossings", link.crossings);
  on("antiphase", link.antiphase);
  // Numbers use ShortestText, which WholeNumber must be able to read back when the link is opened.
  if (link.speedMs) field("speed", ShortestText(*link.speedMs));
  if (link.surface) field("surface", std::to_string(*link.surface));
  text("lang", link.lang);
  if (link.zoom) {
    // kFit is written as "fit", which reading maps back to kFit.
    field("zoom", *link.zoom == SetupLink::kFit ? std::string("fit")
                                                : ShortestText(*link.zoom));
  }
  if (link.textbook) field("figure", *link.textbook ? "textbook" : "standard");
  if (link.probe) {
    field("probe",
          ShortestText(link.probe->x) + "," + ShortestText(link.probe->y));
  }
  for (const auto& [name, value] :
       {std::pair{"graph", link.graph}, std::pair{"orders", link.orders},
        std::pair{"key", link.key}}) {
    // Off and missing are both left out; read back, these switches are missing rather than off.
    if (value.value_or(false)) field(name, "1");
  }
  // Only a stopped clock is written; a running or missing one adds nothing.
  if (link.run && !*link.run) field("run", "0");
  return out;
}

}  // namespace wave::window
